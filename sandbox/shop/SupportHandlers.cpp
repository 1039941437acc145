// Support paths: help pages by label, the client's download page, feedback, device tokens, and the launch and crash
// reports the server counts.
#include "sandbox/SandboxServer.h"
#include "sandbox/shop/ShopHandlers.h"
#include "sandbox/shop/ShopState.h"

void registerSupportHandlers(SandboxServer &server, const std::shared_ptr<ShopState> &state) {
    // The client's download page, which ends every shared text: the one the update check names.
    server.handle("i/MobileWap/client", [state](const SandboxRequest &) {
        SandboxReply reply;
        const std::optional<QByteArray> page = state->server().fixture(QStringLiteral("download/lanqi.html"));
        reply.status = page ? 200 : 404;
        reply.body = page.value_or(QByteArray());
        reply.contentType = "text/html; charset=utf-8";
        return reply;
    });

    server.handle("help_center/get_page.json", [state](const SandboxRequest &request) {
        const QString label = request.field("label");
        // The label becomes part of the fixture path "help_center/get_page.<label>.json". Only a
        // nonempty plain id is let in, so a label such as "../x" is refused before any file is
        // read. A fixture that is absent or not an object gets the same refusal.
        if (!ShopCatalog::isPlainID(label) || label.isEmpty()) return ShopReply::refused(QStringLiteral("页面不存在"));
        const QJsonValue page = state->fixtureValue(QStringLiteral("help_center/get_page.%1.json").arg(label));
        if (!page.isObject()) return ShopReply::refused(QStringLiteral("页面不存在"));
        return ShopReply::ok(page);
    });

    server.handle("account/check_for_update.json", [state](const SandboxRequest &) {
        QString answer;
        {
            // The chosen answer is copied under the lock, and the lock is released before the
            // fixture read.
            std::lock_guard lock(state->mutex());
            answer = state->accounts.updateAnswer;
        }
        // Only "optional" and "forced" pick a fixture of their own; any other value, empty
        // included, reads the plain one.
        const QString name = answer == QLatin1String("optional") || answer == QLatin1String("forced")
                                 ? QStringLiteral("account/check_for_update.%1.json").arg(answer)
                                 : QStringLiteral("account/check_for_update.json");
        const QJsonValue data = state->fixtureValue(name);
        if (!data.isObject()) return ShopReply::refused(QStringLiteral("参数错误"));
        // The message follows the fixture. The plain "check_for_update.json" ends in "update.json"
        // and gets no message, while the ".optional.json" and ".forced.json" names do not end that
        // way and carry the new-version message.
        return ShopReply::ok(data, name.endsWith(QLatin1String("update.json")) ? QString() : QStringLiteral("发现新版本"));
    });

    server.handle("account/feedback.json", [](const SandboxRequest &request) {
        static const QStringList types{"app_soft", "app_logistics", "app_commodity", "app_returns", "app_other"};
        // Blank comments are refused before the type is checked, so a request lacking both gets
        // the comments refusal. The type must match one of the five exactly.
        if (request.field("comments").trimmed().isEmpty()) return ShopReply::refused(QStringLiteral("请填写反馈内容"));
        if (!types.contains(request.field("type"))) return ShopReply::refused(QStringLiteral("请选择反馈类型"));
        return ShopReply::ok(QJsonValue::Null, QStringLiteral("感谢您的反馈！"));
    });

    server.handle("account/save_device_token.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        const QString token = request.field("device_token");
        if (token.isEmpty()) return ShopReply::refused(QStringLiteral("参数错误"));
        // A token already saved is not added again, so repeated saves from one device keep one
        // entry.
        if (!state->accounts.deviceTokens.contains(token)) state->accounts.deviceTokens << token;
        return ShopReply::ok(QJsonValue::Null);
    });

    server.handle("tracker/launch.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        // A missing or non-numeric launch_times reads as 0 and is refused. Any accepted report
        // raises the count by one, whatever number it sends.
        if (request.field("launch_times").toInt() < 1) return ShopReply::refused(QStringLiteral("参数错误"));
        ++state->accounts.launches;
        return ShopReply::ok(QJsonObject{{"result", "1"}, {"message", ""}});
    });

    // Keeps what arrived, not the text itself: crash logs stay out of the sandbox's memory.
    server.handle("tracker/error.json", [state](const SandboxRequest &request) {
        std::lock_guard lock(state->mutex());
        if (request.field("log").isEmpty()) return ShopReply::refused(QStringLiteral("没有日志"));
        state->accounts.crashReports << QVariantMap{{"time", request.field("time")},
                                                    {"client_v", request.field("client_v")},
                                                    {"logSize", request.field("log").size()}};
        return ShopReply::ok(QJsonValue::Null);
    });
}
