#include "app/web/web_url_opener.h"

#include <cstdlib>

#include "app/render/desktop_services.h"
#include "platform/services/log.h"

// web/library_trackworks.js: hands the address to the page's opener.
extern "C" void tw_web_open_url(const char* address);

void WebUrlOpener::open(const std::string& address) {
    UrlOpener::open(address);
    if (!isOpenableAddress(address)) {
        if (log_) log_->error("url: not opening " + address);
        return;
    }
    // As on the desktop, TRACKWORKS_URL_OPENER=record (the page's Module.env) only records.
    const char* opener = std::getenv("TRACKWORKS_URL_OPENER");
    if (opener && std::string(opener) == DesktopUrlOpener::kRecordOnly) {
        if (log_) log_->line("url: recorded " + address);
        return;
    }
    tw_web_open_url(address.c_str());
}
