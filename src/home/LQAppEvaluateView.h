#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/Button.h"
#include "ui/ImageView.h"

// An older, plain-view form of the rating prompt that no screen shows: the prompt's picture with
// its two buttons. The upper button opens the review page and leaves the view; the lower one
// calls the owner's block, which removes it.
class LQAppEvaluateView : public QWidget {
    Q_OBJECT
public:
    explicit LQAppEvaluateView(const QRectF &frame, QWidget *parent = nullptr);

    void setBlockButtonClickCallBack(std::function<void()> block) { m_clickRemoveViewBlock = std::move(block); }
    ImageView *bgImageView() const { return m_bgImageView; }
    Button *evaluateButton() const { return m_evaluateButton; }
    Button *cancelEvaluateButton() const { return m_cancelEvaluateButton; }

    void evaluateButtonEvent();
    void cancelEvaluateButtonEvent();
    // The review page of the older App Store entry (setting "legacyAppStoreID").
    static QString reviewURL();

private:
    void createImageViewIfNo();
    void createEvaluateButtonIfNo();
    void createCancelEvaluateButtoIfNo();

    QPointer<ImageView> m_bgImageView;
    QPointer<Button> m_evaluateButton;
    QPointer<Button> m_cancelEvaluateButton;
    std::function<void()> m_clickRemoveViewBlock;
};
