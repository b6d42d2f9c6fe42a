#pragma once
// Qt reports every line edit as editable over the accessibility bus, a read-only
// one too. Read-only line edits get this interface instead: the same name (from
// the buddy label), role and text, reported read-only and not editable.
#include <QAccessibleWidget>

class QLineEdit;

class TReadOnlyEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TReadOnlyEditAccessible(QLineEdit* Edit);

    // Makes Qt use this interface for line edits that are read-only when first
    // asked for. InitApplication calls it, before any widget is made.
    static void Install();

    QAccessible::State state() const override;
    QString text(QAccessible::Text Kind) const override;
    void* interface_cast(QAccessible::InterfaceType Type) override;

    // QAccessibleTextInterface
    void selection(int SelectionIndex, int* StartOffset, int* EndOffset) const override;
    int selectionCount() const override;
    void addSelection(int StartOffset, int EndOffset) override;
    void removeSelection(int SelectionIndex) override;
    void setSelection(int SelectionIndex, int StartOffset, int EndOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int Position) override;
    QString text(int StartOffset, int EndOffset) const override;
    int characterCount() const override;
    QRect characterRect(int Offset) const override;
    int offsetAtPoint(const QPoint& Point) const override;
    void scrollToSubstring(int StartIndex, int EndIndex) override;
    QString attributes(int Offset, int* StartOffset, int* EndOffset) const override;

private:
    QLineEdit* Edit() const;
};
