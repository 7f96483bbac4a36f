// web_url_opener.h — opens web addresses through the browser (a new tab), as the page decides.
#pragma once

#include <string>

#include "platform/services/url_opener.h"

class Log;

class WebUrlOpener : public UrlOpener {
public:
    explicit WebUrlOpener(Log* log = nullptr) : log_(log) {}
    void open(const std::string& address) override;

private:
    Log* log_;
};
