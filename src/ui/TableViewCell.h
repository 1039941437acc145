#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class Label;
class ImageView;
class Button;

// A row's place: section and row, both from 0.
struct IndexPath {
    int section = 0;
    int row = 0;
    friend bool operator==(const IndexPath &, const IndexPath &) = default;
    friend auto operator<=>(const IndexPath &, const IndexPath &) = default;
};
inline size_t qHash(const IndexPath &p, size_t seed = 0) {
    return qHashMulti(seed, p.section, p.row);
}

enum class TableViewCellEditingStyle { None = 0, Delete = 1, Insert = 2 };

// A table row's view. Subclasses lay out their own views in contentView() and clear per-row
// state in prepareForReuse(). The labels and image view of the standard styles are made on
// first use.
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class Style { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
    enum class SelectionStyle { None = 0, Blue = 1, Gray = 2 };
    enum class AccessoryType {
        None = 0,
        DisclosureIndicator = 1,
        DetailDisclosureButton = 2,
        Checkmark = 3
    };

    explicit TableViewCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                           QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    Style style() const { return m_style; }

    QWidget *contentView() { return ensureContentView(); }
    Label *textLabel();
    // Null for the default style.
    Label *detailTextLabel();
    ImageView *imageView();

    AccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(AccessoryType type);
    QWidget *accessoryView() const { return m_accessoryView; }
    // The cell takes ownership; null removes it.
    void setAccessoryView(QWidget *view);

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style) { m_selectionStyle = style; }
    QWidget *selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(QWidget *view);
    QWidget *backgroundView() const { return m_backgroundView; }
    void setBackgroundView(QWidget *view);
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated = false);
    bool showingDeleteConfirmation() const;
    Button *deleteConfirmationButton() const;

    virtual void prepareForReuse();

    // Set by the table: the separator under the row, the grouped look, the editing control.
    void setSeparator(const QColor &color, bool visible);
    enum class GroupPosition { None, Top, Middle, Bottom, Single };
    void setGroupPosition(GroupPosition position);
    void setEditingControl(TableViewCellEditingStyle style, std::function<void()> onTap);
    void showDeleteConfirmation(const QString &title, std::function<void()> onDelete);
    void hideDeleteConfirmation();

protected:
    // Places the standard views; subclasses that override call it first.
    virtual void layoutSubviews();
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    QWidget *ensureContentView();
    void applyHighlight();
    QRectF contentRect() const;

    Style m_style;
    QString m_reuseIdentifier;
    QPointer<QWidget> m_contentView;
    // Guarded: a screen may clear the content view's subviews.
    QPointer<Label> m_textLabel;
    QPointer<Label> m_detailTextLabel;
    QPointer<ImageView> m_imageView;
    AccessoryType m_accessoryType = AccessoryType::None;
    QPointer<QWidget> m_accessoryView;
    SelectionStyle m_selectionStyle = SelectionStyle::Blue;
    QPointer<QWidget> m_selectedBackgroundView;
    QPointer<QWidget> m_backgroundView;
    QColor m_backgroundColor{255, 255, 255};
    bool m_selected = false;
    bool m_highlighted = false;
    qreal m_fade = 0;  // what is left of a selection fading out
    QPointer<QObject> m_fadeAnimation;
    bool m_editing = false;
    QColor m_separatorColor;
    bool m_separatorVisible = false;
    GroupPosition m_group = GroupPosition::None;
    TableViewCellEditingStyle m_editingControl = TableViewCellEditingStyle::None;
    QPointer<QWidget> m_editingControlView;
    QPointer<Button> m_deleteButton;
};
