#include "shell/LQStartViewController.h"

#include "shell/views/ShellArt.h"
#include "ui/ImageView.h"

void LQStartViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Made and kept, not shown: the view holds nothing of it.
    m_splashView = std::make_unique<ImageView>(ShellArt::picture(QStringLiteral("Default.png")));
    m_splashView->setGeometry(0, 0, 320, 480);
}

LQStartViewController::~LQStartViewController() = default;
