#pragma once

#include <QList>
#include <QWidget>

class ImageView;

// One star: a grey star with the yellow one laid over it.
class LQSingleStar : public QWidget {
    Q_OBJECT
public:
    explicit LQSingleStar(QWidget *parent = nullptr);
    ImageView *fgImageV() const { return m_fg; }
    void turnShine();
    void turnDark();

private:
    ImageView *m_bg = nullptr;
    ImageView *m_fg = nullptr;
};

// A rating as a row of stars lit in fractions: 3.4 of five lights three stars, the left four
// tenths of the fourth and leaves the fifth grey.
class LQCommentStarView : public QWidget {
    Q_OBJECT
public:
    LQCommentStarView(unsigned count, float space, QWidget *parent = nullptr);

    void setScore(float score);
    float score() const { return m_score; }
    const QList<LQSingleStar *> &stars() const { return m_stars; }
    // How much of star index shows yellow, 0 to 1 (tests and pictures).
    double litFraction(int index) const;

private:
    void initUIStars();
    void layoutStars();

    QList<LQSingleStar *> m_stars;
    unsigned m_starCount = 0;
    float m_starSpace = 0;
    float m_score = 0;
};
