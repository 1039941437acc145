#pragma once

#include <QString>

// printf formatting through the C library. QString::asprintf rounds exact ties away from
// zero; the C library rounds them to even ("%.2f" of 0.125 is "0.12", "%.0f" of 2.5 is "2"),
// which is what the texts were written against.
QString cformat(const char *format, ...) __attribute__((format(printf, 1, 2)));
