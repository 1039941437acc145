#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

class VedUrEroVuzoziva;

// What a second start hands the running client over the single-instance channel: one line,
// "url:<deep link>" or "push:<payload as a JSON object>". The line comes from another process,
// so anything else is dropped.
namespace InstanceMessages {

struct Message {
    enum class Kind { None, Url, Push };
    Kind kind = Kind::None;
    QString url;
    QVariantMap payload;
};

// The text of a received line, as the channel reads it (UTF-8, blanks trimmed).
QString textOfLine(const QByteArray &line);
Message parse(const QString &text);
// Opens the link or takes the payload as the phone's push would.
void deliver(const Message &message, VedUrEroVuzoziva &delegate);

}  // namespace InstanceMessages
