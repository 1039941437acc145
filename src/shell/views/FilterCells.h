#pragma once

#include <QJsonArray>
#include <optional>

#include "shell/views/FilterPages.h"
#include "views/Buttons.h"

// One category per row: the name and a check mark that shows only when the page says so.
class CategoryFilterItemCell : public FilterItemCell {
    Q_OBJECT
public:
    CategoryFilterItemCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    void createSelectedImageView();
    void setCellBeSelected(bool selected);
    void setCategoryName(const QString &name);
    Label *categoryNameLabel() const { return m_categoryNameLabel; }
    ImageView *selectedImageView() const { return m_selectedImageView; }
    bool isShowSelectedImageView() const { return m_isShowSelectedImageView; }
    void setIsShowSelectedImageView(bool on) { m_isShowSelectedImageView = on; }

private:
    Label *m_categoryNameLabel = nullptr;
    ImageView *m_selectedImageView = nullptr;
    bool m_isShowSelectedImageView = false;
};

class FunctionFilterItemCellDelegate {
public:
    virtual ~FunctionFilterItemCellDelegate() = default;
    virtual void selectedBtnIndex(int index, const IndexPath &cellIndexPath) = 0;
};

// A row of function buttons (tags 100, 101, ...); hot entries are titled in pink.
class FunctionFilterItemCell : public FilterItemCell {
    Q_OBJECT
public:
    FunctionFilterItemCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    void createFunctionItemBtnByCount(int count);
    void setFunctionBtnsData(const QJsonArray &entries);
    void setSelectedFunctionIndex(int index);
    void functionBtnClicked(int position);

    // The button of a position; null when the row has none there.
    Button *functionButton(int position) const;
    QJsonArray functions() const { return m_functions; }
    void setFunctions(const QJsonArray &functions) { m_functions = functions; }
    void setCellIndexPath(const std::optional<IndexPath> &path) { m_cellIndexPath = path; }
    std::optional<IndexPath> cellIndexPath() const { return m_cellIndexPath; }
    qreal cellWidth() const { return m_cellWidth; }
    void setCellWidth(qreal width) { m_cellWidth = width; }
    void setFunctionFilterItemCellDelegate(FunctionFilterItemCellDelegate *delegate) { m_delegate = delegate; }
    QString functionNameKey();
    void setFunctionNameKey(const QString &key) { m_functionNameKey = key; }
    int buttonsCount() const { return m_buttonsCount; }

private:
    QJsonArray m_functions;
    std::optional<IndexPath> m_cellIndexPath;
    qreal m_cellWidth = 0;
    QString m_functionNameKey;
    int m_buttonsCount = 0;
    QList<Button *> m_buttons;
    WeakDelegate<FunctionFilterItemCellDelegate> m_delegate;
};

// The header of a parent category: the expand arrow on the whole header, and a clear button
// over its left half that picks the parent itself.
class CategorySectionHeaderView : public TextAndRotateArrowButton {
    Q_OBJECT
public:
    CategorySectionHeaderView(const QRectF &frame, const QString &text, const QFont &textFont, bool imgIsLeft,
                              qreal separateWidth, QWidget *parent = nullptr);
    void createCategoryNameBtn();
    Button *categoryNameBtn() const { return m_categoryNameBtn; }

private:
    Button *m_categoryNameBtn = nullptr;
};
