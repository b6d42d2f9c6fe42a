#pragma once
// Base of the program's own errors. The message is UTF-8 text meant for the user;
// whatever shows it decides on the closing punctuation.
#include <stdexcept>

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
