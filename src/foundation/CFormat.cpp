/*
 * Formats through the C library in two vsnprintf passes: one measures, and the second writes into
 * a buffer one byte longer for the terminator.
 */
#include "foundation/CFormat.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

QString cformat(const char *format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass consumes its list, so it runs on a copy.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        va_end(args);
        return QString();
    }
    std::vector<char> buffer(size_t(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    return QString::fromUtf8(buffer.data(), length);
}
