// The read-only line edits' accessible interface as a screen reader reads it:
// every stretch of the text exactly, read-only and not editable, and only
// read-only line edits take it, so that an editable one keeps Qt's editable
// text. Qt keeps the interface it made first for a widget, for the whole
// process: CTest runs each case in a process of its own, with the widgets made
// right after the application's set-up, as the program makes its window.
#include "AppShell.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

const QString Digest = QStringLiteral("8EB208F7E05D987A9B044A8E98C6B087F15A0BFC");

TEST(ReadOnlyEdit, ReadsEveryStretchExactly)
{
    InitApplication(*qApp);
    QLineEdit Edit;
    Edit.setReadOnly(true);
    Edit.setText(Digest);
    QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(&Edit);
    ASSERT_NE(Accessible, nullptr);
    EXPECT_TRUE(Accessible->state().readOnly);
    EXPECT_FALSE(Accessible->state().editable);
    EXPECT_EQ(Accessible->editableTextInterface(), nullptr);
    EXPECT_EQ(Accessible->text(QAccessible::Value), Digest);
    QAccessibleTextInterface* Text = Accessible->textInterface();
    ASSERT_NE(Text, nullptr);
    ASSERT_EQ(Text->characterCount(), Digest.size());
    // Character by character, in groups and whole, as a screen reader asks.
    const int Size = static_cast<int>(Digest.size());
    for (int Start = 0; Start <= Size; ++Start)
        for (int End = Start; End <= Size; ++End)
            ASSERT_EQ(Text->text(Start, End), Digest.mid(Start, End - Start)) << Start << ".." << End;
    EXPECT_EQ(Text->text(5, 2), QString());
}

TEST(ReadOnlyEdit, EditableEditKeepsItsEditableText)
{
    InitApplication(*qApp);
    QLineEdit Reference;
    Reference.setText(Digest);
    QLineEdit Result;
    Result.setReadOnly(true);
    QAccessibleInterface* Editable = QAccessible::queryAccessibleInterface(&Reference);
    ASSERT_NE(Editable, nullptr);
    EXPECT_TRUE(Editable->state().editable);
    EXPECT_FALSE(Editable->state().readOnly);
    EXPECT_NE(Editable->editableTextInterface(), nullptr);
    ASSERT_NE(Editable->textInterface(), nullptr);
    EXPECT_EQ(Editable->textInterface()->text(0, 4), QStringLiteral("8EB2"));
    QAccessibleInterface* ReadOnly = QAccessible::queryAccessibleInterface(&Result);
    ASSERT_NE(ReadOnly, nullptr);
    EXPECT_TRUE(ReadOnly->state().readOnly);
    EXPECT_EQ(ReadOnly->editableTextInterface(), nullptr);
}

} // namespace
