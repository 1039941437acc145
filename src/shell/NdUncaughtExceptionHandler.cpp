/*
 * Writes one crash report as an XML property list when the process dies of an escaped exception or
 * a fatal signal. setDefaultHandler must run first: it fills a static Prepared with the report
 * paths, the fixed head and the device-and-header middle, then installs onTerminate and the signal
 * handlers. The terminate path builds the report with Qt, and the signal path writes the same keys
 * in the same order using only raw write calls. g_inHandler lets only the first fatal event write.
 */
#include "shell/NdUncaughtExceptionHandler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <typeinfo>

#include "api/YKHttpAPIHelper.h"
#include "platform/AppPaths.h"
#include "platform/DeviceInfo.h"
#include "platform/WholeFile.h"

namespace {

const char kPlistHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n";
const char kPlistTail[] = "</dict>\n</plist>\n";

// Login cookies, tokens and the account name stay out of the report.
bool isPrivateHeader(const QString &key) {
    static const QStringList keys = {"PHPSESSID", "JHC", "nickname", "account", "tk"};
    return keys.contains(key);
}

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

// Key and value are HTML-escaped, so a value holding < or & cannot break the XML; each entry is a
// tab-indented key line followed by a string line.
QByteArray entry(const QString &key, const QString &value) {
    return QStringLiteral("\t<key>%1</key>\n\t<string>%2</string>\n")
        .arg(escaped(key), escaped(value))
        .toUtf8();
}

// Everything between "crashtime" and "ex_name": fixed for the life of the process except the
// common request values, which are read again whenever a report is built outside a signal.
QByteArray middlePart() {
    QByteArray out = entry("crashclient_v", "2.0");
    const DeviceInfo &device = DeviceInfo::current();
    out += "\t<key>deviceinfo</key>\n\t<dict>\n";
    // The device's name is personal: it is not reported.
    const std::pair<const char *, QString> fields[] = {{"model", device.model},
                                                       {"localizedModel", device.model},
                                                       {"systemName", device.systemName},
                                                       {"systemVersion", device.systemVersion}};
    for (const auto &[key, value] : fields)
        out += "\t" + entry(QString::fromLatin1(key), value);
    out += "\t</dict>\n";
    // The headers go in as one string in braced key = value; form, so a header k with value v adds
    // the line "    k = v;".
    QString header = QStringLiteral("{\n");
    for (const auto &[key, value] : YKHttpAPIHelper::getHttpHeadDic()) {
        if (!isPrivateHeader(key))
            header += QStringLiteral("    %1 = %2;\n").arg(key, value);
    }
    header += QStringLiteral("}");
    out += entry("crashhttpheader", header);
    return out;
}

QByteArray headPart() { return kPlistHead + entry("tag", QStringLiteral("iphone专用")); }

// Key order is tag, crashtime, the middle part, ex_name, ex_reason only when present, then the
// call stack joined by newlines; writeFromSignal emits the same order by hand.
QByteArray assembled(const QString &name, const std::optional<QString> &reason, const QStringList &callStack,
                     const QByteArray &middle) {
    QByteArray out = headPart();
    out += entry("crashtime", QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"));
    out += middle;
    out += entry("ex_name", name);
    if (reason)
        out += entry("ex_reason", *reason);
    out += entry("ex_callstacksymbols", callStack.join(QLatin1Char('\n')));
    out += kPlistTail;
    return out;
}

// Prepared at installation for the signal handler, which may not allocate.
struct Prepared {
    // Plain char arrays so the signal handler can pass them straight to open and rename; tmpPath
    // holds path plus ".tmp".
    char path[4096] = {};
    char tmpPath[4200] = {};
    QByteArray head;
    QByteArray middle;
};
Prepared *g_prepared = nullptr;

struct SignalName {
    int number;
    const char *name;
};
// Names for the report's ex_name; setDefaultHandler installs a handler only for the first four.
const SignalName kSignals[] = {{SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGILL, "SIGILL"},
                               {SIGFPE, "SIGFPE"},   {SIGABRT, "SIGABRT"}, {SIGTRAP, "SIGTRAP"}};

// Set by the first fatal event, so that another fault while that report is being written produces
// no second, overlapping report.
bool g_inHandler = false;

// Async-signal-safe writing of the report from a signal handler.
struct RawWriter {
    int fd;
    bool ok = true;
    // Loops because write may accept fewer bytes than asked. A zero or negative result marks the
    // writer failed, and every later put does nothing.
    void put(const char *data, size_t size) {
        while (ok && size > 0) {
            const ssize_t written = ::write(fd, data, size);
            if (written <= 0) {
                ok = false;
                return;
            }
            data += written;
            size -= static_cast<size_t>(written);
        }
    }
    void put(const char *text) { put(text, std::strlen(text)); }
    // Formats without allocating: digits come lowest first, are padded with zeros up to minDigits,
    // then reversed. For example, 7 in base 10 with minDigits 2 gives 07, and 2024 with minDigits
    // 4 stays 2024.
    void number(unsigned long long value, int base, int minDigits) {
        char digits[32];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value > 0 && count < 30);
        while (count < minDigits)
            digits[count++] = '0';
        char out[32];
        for (int i = 0; i < count; ++i)
            out[i] = digits[count - 1 - i];
        put(out, static_cast<size_t>(count));
    }
};

// Writes to tmpPath with mode 0600 and renames it over the report only after every write and the
// fsync succeeded, so a partial file never replaces an earlier report; on failure the temporary
// file is removed.
void writeFromSignal(int signalNumber) {
    Prepared *prepared = g_prepared;
    if (!prepared)
        return;
    const int fd = ::open(prepared->tmpPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    RawWriter out{fd};
    out.put(prepared->head.constData(), static_cast<size_t>(prepared->head.size()));
    const time_t now = ::time(nullptr);
    struct tm local;
    // If the local time cannot be had, the crashtime key is left out and the rest still follows.
    if (::localtime_r(&now, &local)) {
        out.put("\t<key>crashtime</key>\n\t<string>");
        out.number(static_cast<unsigned>(local.tm_year + 1900), 10, 4);
        out.put("-");
        out.number(static_cast<unsigned>(local.tm_mon + 1), 10, 2);
        out.put("-");
        out.number(static_cast<unsigned>(local.tm_mday), 10, 2);
        out.put(" ");
        out.number(static_cast<unsigned>(local.tm_hour), 10, 2);
        out.put(":");
        out.number(static_cast<unsigned>(local.tm_min), 10, 2);
        out.put(":");
        out.number(static_cast<unsigned>(local.tm_sec), 10, 2);
        out.put("</string>\n");
    }
    out.put(prepared->middle.constData(), static_cast<size_t>(prepared->middle.size()));
    // A signal missing from kSignals is reported as SIGNAL, with its number in ex_reason.
    const char *name = "SIGNAL";
    for (const SignalName &known : kSignals)
        if (known.number == signalNumber)
            name = known.name;
    out.put("\t<key>ex_name</key>\n\t<string>");
    out.put(name);
    out.put("</string>\n\t<key>ex_reason</key>\n\t<string>fatal signal ");
    out.number(static_cast<unsigned>(signalNumber), 10, 1);
    out.put("</string>\n\t<key>ex_callstacksymbols</key>\n\t<string>");
    // Each frame is written as its index and its hex address padded to 16 digits, for example 0
    // 0x00000000004011a0, because backtrace_symbols would allocate.
    void *frames[64];
    const int count = ::backtrace(frames, 64);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out.put("\n");
        out.number(static_cast<unsigned>(i), 10, 1);
        out.put(" 0x");
        out.number(reinterpret_cast<unsigned long long>(frames[i]), 16, 16);
    }
    out.put("</string>\n");
    out.put(kPlistTail);
    const bool ok = out.ok && ::fsync(fd) == 0;
    ::close(fd);
    if (ok)
        ::rename(prepared->tmpPath, prepared->path);
    else
        ::unlink(prepared->tmpPath);
}

// A second entry, from another fatal signal raised during the first write, skips the write and
// goes straight to the default action.
void onFatalSignal(int signalNumber) {
    if (!g_inHandler) {
        g_inHandler = true;
        writeFromSignal(signalNumber);
    }
    // Die of the same signal, as without a handler.
    std::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

QStringList currentCallStack() {
    void *frames[64];
    const int count = ::backtrace(frames, 64);
    QStringList lines;
    // backtrace_symbols returns one allocated block that is freed here; if it fails, the stack is
    // empty. The list starts with the handler's own frames.
    if (char **symbols = ::backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i)
            lines << QString::fromLocal8Bit(symbols[i]);
        std::free(symbols);
    }
    return lines;
}

QString demangled(const char *name) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer and status 0 on success; otherwise the mangled name
    // is kept. free of a null pointer does nothing.
    char *text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = status == 0 && text ? QString::fromLatin1(text) : QString::fromLatin1(name);
    std::free(text);
    return result;
}

void onTerminate() {
    if (!g_inHandler) {
        g_inHandler = true;
        QString name = QStringLiteral("std::terminate");
        std::optional<QString> reason;
        // With no active exception, as when terminate is called directly, the name stays
        // std::terminate and no reason is written.
        if (std::exception_ptr current = std::current_exception()) {
            try {
                // Rethrowing is how the type is learnt: a std::exception gives its dynamic type
                // through typeid and its what() text, and any other type gives only its name.
                std::rethrow_exception(current);
            } catch (const std::exception &error) {
                name = demangled(typeid(error).name());
                reason = QString::fromLocal8Bit(error.what());
            } catch (...) {
                const std::type_info *type = abi::__cxa_current_exception_type();
                name = type ? demangled(type->name()) : QStringLiteral("unknown exception");
            }
        }
        // Another thread reads nothing of the environment: the values taken at installation.
        QCoreApplication *app = QCoreApplication::instance();
        // On the main thread, or before installation, the report is built afresh and the request
        // headers are read again; on another thread only the middle part prepared at installation
        // is used.
        if ((app && QThread::currentThread() == app->thread()) || !g_prepared) {
            NdUncaughtExceptionHandler::writeReport(name, reason, currentCallStack());
        } else {
            AppPaths::ensureDir(QFileInfo(QFile::decodeName(g_prepared->path)).path());
            WholeFile::save(QFile::decodeName(g_prepared->path),
                            assembled(name, reason, currentCallStack(), g_prepared->middle));
        }
    }
    // The abort that follows must not write a second report.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace

QString NdUncaughtExceptionHandler::reportPath() {
    return AppPaths::documents() + QStringLiteral("/CrashException.txt");
}

QByteArray NdUncaughtExceptionHandler::reportText(const QString &name,
                                                  const std::optional<QString> &reason,
                                                  const QStringList &callStack) {
    return assembled(name, reason, callStack, middlePart());
}

bool NdUncaughtExceptionHandler::writeReport(const QString &name,
                                             const std::optional<QString> &reason,
                                             const QStringList &callStack) {
    AppPaths::ensureDir(AppPaths::documents());
    return WholeFile::save(reportPath(), reportText(name, reason, callStack));
}

void NdUncaughtExceptionHandler::setDefaultHandler() {
    AppPaths::ensureDir(AppPaths::documents());
    // Static so the paths and parts outlive this call; the handlers reach them through g_prepared.
    static Prepared prepared;
    const QByteArray path = QFile::encodeName(reportPath());
    const QByteArray tmp = path + ".tmp";
    // tmp is the longer path, so if it fits both do. Copying size plus one takes the terminating
    // NUL that QByteArray keeps. When it does not fit, both paths stay empty, the signal handler's
    // open fails, and it writes nothing.
    if (static_cast<size_t>(tmp.size()) < sizeof(prepared.path)) {
        std::memcpy(prepared.path, path.constData(), static_cast<size_t>(path.size()) + 1);
        std::memcpy(prepared.tmpPath, tmp.constData(), static_cast<size_t>(tmp.size()) + 1);
    }
    prepared.head = headPart();
    prepared.middle = middlePart();
    g_prepared = &prepared;
    // Re-arms the single-report guard each time the handlers are installed.
    g_inHandler = false;
    // backtrace() loads its unwinder on first use; do that here, not inside a signal.
    void *frames[2];
    ::backtrace(frames, 2);
    std::set_terminate(onTerminate);
    for (const SignalName &known : kSignals) {
        if (known.number == SIGABRT || known.number == SIGTRAP)
            continue;  // abort() belongs to the terminate road and to Qt's fatal messages
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND restores the default action on entry, so the same signal arriving during
        // the write ends the process at once. The empty mask leaves other signals unblocked.
        action.sa_flags = SA_RESETHAND;
        ::sigaction(known.number, &action, nullptr);
    }
}

// Returns onTerminate once setDefaultHandler has run; before that, whatever handler the runtime
// holds.
NdUncaughtExceptionHandler::Handler NdUncaughtExceptionHandler::getHandler() {
    return std::get_terminate();
}
