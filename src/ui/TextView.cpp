/*
 * Implements a multi-line text view on QPlainTextEdit that shares the EditingSession and
 * FirstResponder steps with TextField. Every change goes through mayChange, which begins editing
 * and asks the delegate about the range, and then through changed, which repaints, tells the
 * delegate, and posts kTextDidChangeNotification. Keyboard deletions, the context menu's Cut and
 * Delete, pastes and drops are rerouted to these paths. A placeholder is painted over the viewport
 * while the document is empty.
 */
#include "ui/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>

#include "platform/NotificationCenter.h"

TextView::TextView(QWidget *parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(8);
    // Undo and redo would change the text without asking the delegate, so they are turned off.
    setUndoRedoEnabled(false);
}

TextView::~TextView() {
    // Cleared here because the QPointer only resets once the QObject base destructor runs.
    if (FirstResponder::current() == this) FirstResponder::setCurrent(nullptr);
}

void TextView::setText(const QString &text) {
    // Skips the delegate and changed(), so no change is reported.
    setPlainText(text);
    viewport()->update();
}

void TextView::setTextColor(const QColor &color) {
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void TextView::setPlaceholder(const QString &text) {
    m_placeholder = text;
    viewport()->update();
}

bool TextView::beginEditing() {
    const auto mayBegin = [this] {
        // A read-only view refuses without asking the delegate; unlike TextField, no signals are
        // emitted on begin or end.
        return !isReadOnly() && (!m_delegate || m_delegate->textViewShouldBeginEditing(this));
    };
    return m_session.begin(this, mayBegin, [this] {
        if (m_delegate) m_delegate->textViewDidBeginEditing(this);
    });
}

void TextView::endEditing() {
    m_session.end(this, [this] {
        if (m_delegate) m_delegate->textViewDidEndEditing(this);
    });
}

bool TextView::becomeFirstResponder() {
    if (!beginEditing()) return false;
    setFocus(Qt::OtherFocusReason);
    return true;
}

bool TextView::resignFirstResponder() {
    const auto mayEnd = [this] { return !m_delegate || m_delegate->textViewShouldEndEditing(this); };
    return m_session.resign(this, mayEnd, [this] { endEditing(); });
}

bool TextView::mayChange(int location, int length, const QString &replacement) {
    // No character filter here; only the delegate can refuse.
    if (!m_session.isEditing() && !beginEditing()) return false;
    auto *d = m_delegate.get();
    return !d || d->textViewShouldChangeTextInRange(this, location, length, replacement);
}

void TextView::changed() {
    viewport()->update();
    // The delegate may delete this view, so the notification is posted only if it still exists.
    QPointer<TextView> self(this);
    if (auto *d = m_delegate.get()) d->textViewDidChange(this);
    if (self)
        NotificationCenter::defaultCenter().post(kTextDidChangeNotification,
                                                 QVariant::fromValue<QObject *>(this));
}

void TextView::insertText(const QString &text) {
    QTextCursor cursor = textCursor();
    // Document positions from the cursor: a selection from 2 to 5 gives location 2 and length 3.
    const int location = cursor.selectionStart();
    const int length = cursor.selectionEnd() - cursor.selectionStart();
    if (!mayChange(location, length, text)) return;
    cursor.insertText(text);
    setTextCursor(cursor);
    changed();
}

void TextView::deleteBackward() {
    QTextCursor cursor = textCursor();
    int location = cursor.selectionStart();
    int length = cursor.selectionEnd() - location;
    // With no selection the range is the one position before the cursor; at the start that is
    // location −1 and nothing happens.
    if (length == 0) {
        location -= 1;
        length = 1;
    }
    if (location < 0 || !mayChange(location, length, QString())) return;
    if (!cursor.hasSelection())
        cursor.deletePreviousChar();
    else
        cursor.removeSelectedText();
    setTextCursor(cursor);
    changed();
}

// Used by the context menu's Cut and Delete; with no selection nothing is asked.
void TextView::removeSelection() {
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return;
    const int location = cursor.selectionStart();
    if (!mayChange(location, cursor.selectionEnd() - location, QString())) return;
    cursor.removeSelectedText();
    setTextCursor(cursor);
    changed();
}

bool TextView::canInsertFromMimeData(const QMimeData *source) const {
    return source && source->hasText();
}

// The menu's Paste (and any other paste the base class makes) comes here.
void TextView::insertFromMimeData(const QMimeData *source) {
    if (!source || !source->hasText() || isReadOnly()) return;
    insertText(source->text());
}

void TextView::dropEvent(QDropEvent *event) {
    // A drop is a copy put in at the drop point: a move would delete its source unasked.
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // The cursor moves to the drop point even if the delegate then refuses the insert.
    setTextCursor(cursorForPosition(event->position().toPoint()));
    insertText(event->mimeData()->text());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TextView::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu(event->pos());
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The base menu cuts and deletes behind the delegate's back: those two ask it first.
    for (QAction *action : menu->actions()) {
        const QString name = action->objectName();
        if (name != QLatin1String("edit-cut") && name != QLatin1String("edit-delete")) continue;
        // Drops the base class's handlers so only the one below runs.
        action->disconnect();
        const bool cut = name == QLatin1String("edit-cut");
        connect(action, &QAction::triggered, this, [this, cut] {
            // The copy is made even if the delegate then refuses the removal.
            if (cut) copy();
            removeSelection();
        });
    }
    menu->popup(event->globalPos());
}

void TextView::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return goes in as a newline through the delegate; Tab is text here, so it goes through
        // insertsText.
        insertText("\n");
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        deleteBackward();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        insertText(QApplication::clipboard()->text());
        return;
    }
    if (EditingSession::insertsText(event, true)) {
        insertText(event->text());
        return;
    }
    // Kept simple: deletions go through deleteBackward; the base class would make these
    // behind the delegate's back.
    if (event->key() == Qt::Key_Delete || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::DeleteEndOfLine) || event->matches(QKeySequence::DeleteStartOfWord) ||
        event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::DeleteCompleteLine))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void TextView::inputMethodEvent(QInputMethodEvent *event) {
    if (!event->commitString().isEmpty()) {
        insertText(event->commitString());
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TextView::focusInEvent(QFocusEvent *event) {
    // If editing may not begin, focusTaken clears focus and the base class never sees the focus
    // arriving.
    if (m_session.focusTaken(this, [this] { return beginEditing(); })) QPlainTextEdit::focusInEvent(event);
}

void TextView::focusOutEvent(QFocusEvent *event) {
    QPlainTextEdit::focusOutEvent(event);
    // Focus going to a non-input widget while this view is still first responder leaves editing
    // on.
    if (m_session.focusLossEnds(this, event)) endEditing();
}

void TextView::paintEvent(QPaintEvent *event) {
    QPlainTextEdit::paintEvent(event);
    if (m_placeholder.isEmpty() || !document()->isEmpty()) return;
    QPainter p(viewport());
    p.setPen(QColor(178, 178, 178));
    p.setFont(font());
    // The placeholder sits at the document margin, 2 px further in from the left.
    const qreal margin = document()->documentMargin();
    p.drawText(
        QRectF(margin + 2, margin, viewport()->width() - 2 * margin, viewport()->height() - margin),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_placeholder);
}
