#pragma once

#include <QString>

// A failure as every layer reports it: nothing throws across a layer.
struct Error {
    QString domain;
    int code = 0;
    QString description;

    bool operator==(const Error &) const = default;
};
