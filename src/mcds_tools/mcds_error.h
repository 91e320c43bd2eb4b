// Failure inside the JSON configuration loader: a result code of the library and a text.
// The loader throws it and turns it into its result at its boundary; it never leaves the
// library.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "orvo_lib.h"

class McdsError : public std::exception {
public:
    McdsError(orvo_return_et error, std::string message) : message(std::move(message)), error(error) {}
    ~McdsError() override = default;

    const char* what() const noexcept override { return message.c_str(); }
    orvo_return_et get_error() const noexcept { return error; }

private:
    std::string message;
    orvo_return_et error;
};
