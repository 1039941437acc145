#pragma once

class QWidget;

// Prompts that cover a window (alerts, action sheets, the overlay window, pickers) are modal
// for the keyboard too: while one shows, key and input-method events meant for a widget under
// it in the same window are dropped. The focus stays where it was, so the field typed into
// before has its keys again once the prompt goes.
namespace ModalKeys {
// From now on, while layer is visible. Undone by release or by the layer's deletion.
void hold(QWidget *layer);
void release(QWidget *layer);
// True when a visible held layer covers receiver's window and receiver is not inside it.
bool blocks(const QWidget *receiver);
}  // namespace ModalKeys
