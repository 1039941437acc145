#pragma once

#include <QUrl>

#include "api/LQURLTypes.h"

// The deal list's request, one the response cache keeps on disk: what the store tests write
// into the cache and read back.
inline LQURLRequest dealsCacheRequest() {
    LQURLRequest request;
    request.url = QUrl("http://127.0.0.1/msapi/deal/home_deals_v2.json");
    request.method = "POST";
    request.body = "page=1";
    request.hasBody = true;
    return request;
}
