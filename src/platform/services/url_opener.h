// url_opener.h — opens web addresses in the player's browser; the recording one only remembers them.
#pragma once
#include <string>
#include <vector>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& address) { opened_.push_back(address); }
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};
