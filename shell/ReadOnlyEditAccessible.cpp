/*
 * Stands in for Qt's accessibility object on read-only line edits and answers from the live
 * QLineEdit, keeping no copy of its text, cursor or selection. Install registers a factory, which
 * Qt asks when an edit's interface is first needed. Assistive tools then reach the text functions
 * through interface_cast. Character rectangles are derived from the cursor's place, and hit
 * testing is built on them.
 */
#include "ReadOnlyEditAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QVariant>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

QAccessibleInterface* ReadOnlyEditFactory(const QString& ClassName, QObject* Object)
{
    auto* Edit = qobject_cast<QLineEdit*>(Object);
    // Returning null lets Qt go on to its other factories, so editable line edits keep their usual
    // interface.
    if (ClassName == QLatin1String("QLineEdit") && Edit && Edit->isReadOnly())
        return new TReadOnlyEditAccessible(Edit);
    return nullptr;
}

} // namespace

TReadOnlyEditAccessible::TReadOnlyEditAccessible(QLineEdit* Edit)
    : QAccessibleWidget(Edit, QAccessible::EditableText)
{
}

void TReadOnlyEditAccessible::Install()
{
    // The static's initialiser runs once, so repeated calls register the factory a single time.
    static const bool Installed = [] {
        QAccessible::installFactory(ReadOnlyEditFactory);
        return true;
    }();
    (void)Installed;
}

QLineEdit* TReadOnlyEditAccessible::Edit() const
{
    return static_cast<QLineEdit*>(widget());
}

QAccessible::State TReadOnlyEditAccessible::state() const
{
    QAccessible::State State = QAccessibleWidget::state();
    // Read afresh on each call, because the edit may change its mode after this interface was
    // made.
    State.readOnly = Edit()->isReadOnly();
    State.editable = !Edit()->isReadOnly();
    State.selectableText = true;
    return State;
}

QString TReadOnlyEditAccessible::text(QAccessible::Text Kind) const
{
    if (Kind == QAccessible::Value)
        return Edit()->text();
    return QAccessibleWidget::text(Kind);
}

void* TReadOnlyEditAccessible::interface_cast(QAccessible::InterfaceType Type)
{
    // The cast must come before the conversion to void*: the text interface is a second base at
    // its own address, and the caller turns the pointer straight back into that type.
    if (Type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
}

void TReadOnlyEditAccessible::selection(int SelectionIndex, int* StartOffset, int* EndOffset) const
{
    *StartOffset = *EndOffset = 0;
    // A line edit has at most one selection, index 0; otherwise both offsets stay 0.
    if (SelectionIndex != 0 || !Edit()->hasSelectedText())
        return;
    *StartOffset = Edit()->selectionStart();
    *EndOffset = *StartOffset + Edit()->selectionLength();
}

int TReadOnlyEditAccessible::selectionCount() const
{
    return Edit()->hasSelectedText() ? 1 : 0;
}

void TReadOnlyEditAccessible::addSelection(int StartOffset, int EndOffset)
{
    setSelection(0, StartOffset, EndOffset);
}

void TReadOnlyEditAccessible::removeSelection(int SelectionIndex)
{
    if (SelectionIndex == 0)
        Edit()->deselect();
}

void TReadOnlyEditAccessible::setSelection(int SelectionIndex, int StartOffset, int EndOffset)
{
    // Qt wants a start and a length: offsets 2 and 5 become start 2, length 3.
    if (SelectionIndex == 0)
        Edit()->setSelection(StartOffset, EndOffset - StartOffset);
}

int TReadOnlyEditAccessible::cursorPosition() const
{
    return Edit()->cursorPosition();
}

void TReadOnlyEditAccessible::setCursorPosition(int Position)
{
    Edit()->setCursorPosition(Position);
}

QString TReadOnlyEditAccessible::text(int StartOffset, int EndOffset) const
{
    // Without this, offsets 5 and 4 would give mid a length of -1, which means everything up to
    // the end.
    if (StartOffset > EndOffset)
        return QString();
    return Edit()->text().mid(StartOffset, EndOffset - StartOffset);
}

int TReadOnlyEditAccessible::characterCount() const
{
    return static_cast<int>(Edit()->text().size());
}

// Where the character stands on the screen, for magnifiers: the text runs from the
// left of the field's text area, scrolled so that the cursor is visible.
QRect TReadOnlyEditAccessible::characterRect(int Offset) const
{
    const QString Text = Edit()->text();
    if (Offset < 0 || Offset >= Text.size())
        return QRect();
    const QFontMetrics Metrics(Edit()->font());
    QStyleOptionFrame Option;
    Option.initFrom(Edit());
    const QRect Area = Edit()->style()->subElementRect(QStyle::SE_LineEditContents, &Option, Edit())
                           .marginsRemoved(Edit()->textMargins());
    // The cursor rectangle already includes any scrolling, so counting back from it finds the
    // text's start. With the cursor at 95 after 200 pixels of text, the start is -105, and a
    // character 120 pixels in lies at 15.
    const int Cursor = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    const int CursorFromStart = Metrics.horizontalAdvance(Text.left(Edit()->cursorPosition()));
    const int Start = Cursor - CursorFromStart;
    const int X = Start + Metrics.horizontalAdvance(Text.left(Offset));
    const QRect Local(X, Area.top(), Metrics.horizontalAdvance(Text.at(Offset)), Area.height());
    return QRect(Edit()->mapToGlobal(Local.topLeft()), Local.size());
}

int TReadOnlyEditAccessible::offsetAtPoint(const QPoint& Point) const
{
    // Point is in screen coordinates, as characterRect's results are; an empty text or a miss
    // gives -1.
    for (int Offset = 0; Offset < characterCount(); ++Offset)
        if (characterRect(Offset).contains(Point))
            return Offset;
    return -1;
}

void TReadOnlyEditAccessible::scrollToSubstring(int StartIndex, int)
{
    Edit()->setCursorPosition(StartIndex);
}

QString TReadOnlyEditAccessible::attributes(int Offset, int* StartOffset, int* EndOffset) const
{
    *StartOffset = *EndOffset = Offset;
    return QString();
}
