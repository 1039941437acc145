#pragma once

#include <functional>

class QNetworkReply;

// A whole transfer's time bound. QNetworkRequest's transfer time-out counts only the time
// without a byte, so a server that sends one byte now and then holds a load open for ever;
// this ends it once seconds have passed since its start, however the bytes come.
namespace TransferDeadline {

// Aborts reply (it finishes with OperationCanceledError) when it has not finished within
// seconds; expired, when given, runs first and may take the reply over (its finish handlers
// disconnected). On the main thread the bound goes through the clock, so a test's virtual
// clock moves it; a blocking load on another thread waits in real time there.
void bound(QNetworkReply *reply, double seconds, std::function<void()> expired = {});

}  // namespace TransferDeadline
