#pragma once

#include <memory>

#include "ui/ViewController.h"

class ImageView;

// An older start picture that no screen creates: loading the view prepares a 320 x 480 image
// view with "Default.png" that is never put on screen.
class LQStartViewController : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;
    ~LQStartViewController() override;
    ImageView *splashView() const { return m_splashView.get(); }

protected:
    void viewDidLoad() override;

private:
    std::unique_ptr<ImageView> m_splashView;
};
