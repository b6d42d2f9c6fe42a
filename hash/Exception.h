#pragma once
// Base of the program's own errors. The message is UTF-8 text for the program and
// its developers (the engine's are English); the user sees the program's own
// German texts. Whatever shows a message decides on the closing punctuation.
#include <stdexcept>

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
