#pragma once

#include <string>
#include <utility>

// A text message for the application's gotMessage callback.
class ofMessage {
public:
    ofMessage() = default;
    explicit ofMessage(std::string text) : message(std::move(text)) {}
    std::string message;
};
