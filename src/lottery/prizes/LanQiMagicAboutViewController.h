#pragma once

#include <QPointer>

#include "api/requests/support/SupportRequests.h"
#include "shell/BaseViewController.h"
#include "views/Controls.h"

class Button;
class WebView;

// How the magic box and the scanner work: two tab buttons in the title bar ("魔盒", "扫码")
// and the help centre's page of the chosen tab.
class LanQiMagicAboutViewController : public BaseViewController,
                                     public LanqiGetHelpActionDelegate,
                                     public LSSegmentControllerDelegate {
    Q_OBJECT
public:
    static inline const QString kPageName = QStringLiteral("魔盒说明");
    // The bundle's pictures that help pages may name by relative paths; nothing else is reachable.
    static inline const QUrl kPictureBase{QStringLiteral("qrc:/bundle/")};

    explicit LanQiMagicAboutViewController(QWidget *parent = nullptr);
    ~LanQiMagicAboutViewController() override;

    void click_magicboxButton();
    void click_qrcodeButton();
    void onGetHelpActionSuccessWithData(const LQ_GetHelpData &data) override;
    // The image segment control does what the tab buttons do, without the buttons.
    void LSSegmentControlleClicked(LSSegmentController *control, int index) override;
    LSSegmentController *segmentedControl() const { return m_segmentedControl; }

    int selectedindex() const { return m_selectedIndex; }
    Button *magicBoxButton() const { return m_magicBoxButton; }
    Button *qrCodeBoxButton() const { return m_qrCodeButton; }
    WebView *m_questwebview() const { return m_web; }
    QString m_title() const { return m_titleText; }
    QString m_content() const { return m_contentText; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void createSegmentTitleView();
    void selectTab(int index);
    void askForTab(int index);

    int m_selectedIndex = 0;
    QPointer<Button> m_magicBoxButton;
    QPointer<Button> m_qrCodeButton;
    WebView *m_web = nullptr;
    // Built and kept, shown nowhere.
    QPointer<LSSegmentController> m_segmentedControl;
    QString m_titleText;
    QString m_contentText;
    QPointer<LanqiGetHelpAction> m_gethelp_action;
};
