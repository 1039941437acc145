#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

#include "api/LQURLTypes.h"
#include "platform/Error.h"

class ImageView;

// The arrival animation a screen hands to an image load (the screens pass a fade).
struct LQImageAnimation {
    enum class Type { Fade };
    Type type = Type::Fade;
    double duration = 0.3;  // seconds

    static LQImageAnimation fade(double seconds = 0.3) { return {Type::Fade, seconds}; }
};

// Outcome handlers of an image load. Request and response are none when the picture came
// from the in-memory image cache.
using LQImageSuccess = std::function<void(const std::optional<LQURLRequest> &request,
                                          const std::optional<LQURLResponse> &response,
                                          const QImage &image)>;
using LQImageFailure = std::function<void(const LQURLRequest &request,
                                          const std::optional<LQURLResponse> &response,
                                          const Error &error)>;

// Loading pictures by URL into image views: a placeholder while loading, an optional
// animation when the picture arrives, handlers, a cache-only form and "is it stored" tests.
// One pending load per view; a new load cancels the previous one. Pictures are kept in an
// in-memory image cache (by URL) and, through the URL-loading road, in the response cache.
// Called on the main thread.
namespace LQNetworking {

void setImageWithURLString(ImageView *view, const QString &url);
void setImageWithURLString(ImageView *view, const QString &url, const LQImageAnimation &animation);
void setImageWithURLString(ImageView *view, const QString &url, const QImage &placeholder);
void setImageWithURLString(ImageView *view, const QString &url, const QImage &placeholder,
                           const LQImageAnimation &animation);
void setImageWithURLString(ImageView *view, const QString &url, const QImage &placeholder,
                           LQImageSuccess success, LQImageFailure failure);
void setImageWithURLString(ImageView *view, const QString &url, const QImage &placeholder,
                           const std::optional<LQImageAnimation> &animation, LQImageSuccess success,
                           LQImageFailure failure);

// Only pictures already stored: nothing goes to the network.
void setCacheImageWithURLString(ImageView *view, const QString &url, const QImage &placeholder);
void setCacheImageWithURLString(ImageView *view, const QString &url, const QImage &placeholder,
                                const LQImageAnimation &animation);
void setCacheImageWithURLString(ImageView *view, const QString &url, const QImage &placeholder,
                                const std::optional<LQImageAnimation> &animation, LQImageSuccess success,
                                LQImageFailure failure);

// The animated load every form goes through. A null placeholder empties the view.
void setImageWithURLRequest(ImageView *view, const LQURLRequest &request, const QImage &placeholder,
                            const std::optional<LQImageAnimation> &animation, LQImageSuccess success,
                            LQImageFailure failure);
void setImageWithURLRequest(ImageView *view, const LQURLRequest &request, const QImage &placeholder,
                            LQImageSuccess success, LQImageFailure failure);

// The plain request of a URL text: GET with "Accept: image/*".
LQURLRequest imageRequest(const QString &url);

bool isCacheWithURLRequest(const LQURLRequest &request);
bool isCacheWithURLString(const QString &url);

void cancelImageRequest(ImageView *view);
// Whether the view has a load under way (tests).
bool hasPendingLoad(ImageView *view);

// The in-memory image cache shared by every view.
namespace ImageMemoryCache {
std::optional<QImage> imageForRequest(const LQURLRequest &request);
void cacheImage(const QImage &image, const LQURLRequest &request);
void clear();
}  // namespace ImageMemoryCache

}  // namespace LQNetworking
