/*
 * Counts each exact text and keeps the latest 200 lines even with echo off, which silences only
 * stderr.
 */
#include "platform/services/log.h"

#include <cstdio>

void Log::record(const std::string& text) {
    ++counts_[text];
    recent_.push_back(text);
    if (recent_.size() > kRecentLines) recent_.pop_front();
}

void Log::line(const std::string& text) {
    record(text);
    if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
}

void Log::error(const std::string& text) {
    record(text);
    if (echo_) std::fprintf(stderr, "error: %s\n", text.c_str());
}

// Counts are shared with line(), so a text already logged there also keeps this quiet.
void Log::errorOnce(const std::string& text) {
    if (count(text) == 0) error(text);
}

int Log::count(const std::string& text) const {
    auto it = counts_.find(text);
    return it == counts_.end() ? 0 : it->second;
}
