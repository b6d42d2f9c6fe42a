// How the keyboard and a screen reader are led through the three steps. The
// looks tell a sighted user which step is due; a screen reader hears it from
// the step's accessible description and from the control that has the focus
// or that the focus moves to, which says what was done and what is next: the
// first step on the result field, where the focus starts, the chosen file on
// "Berechnen", the digest, spelled, on the reference field. Spoken as part of
// the focus, the news is not cut off by it, and reads alike on Qt 6.4 and 6.8.
#include "WertspiegelFrmMain.h"

#include <QLineEdit>
#include <QPushButton>

#include "AppTexts.h"

namespace {

// "8EB208F7…" as "8 E B 2, 0 8 F 7, …": a screen reader reads each character
// on its own, in groups of four, instead of numbers ("zweihundertacht").
QString Spelled(const QString& Digest)
{
    QStringList Groups;
    for (qsizetype From = 0; From < Digest.size(); From += 4) {
        QStringList Characters;
        for (const QChar C : Digest.mid(From, 4))
            Characters << QString(C);
        Groups << Characters.join(u' ');
    }
    return Groups.join(QStringLiteral(", "));
}

QString Sentence(const QLabel* Step)
{
    return Step->text() + u'.';
}

} // namespace

void TFormMain::LeadThroughSteps()
{
    // No default button, so Enter elsewhere stays with the focused button;
    // here it is what the user wants after typing or pasting the value.
    connect(EditWebHash, &QLineEdit::returnPressed, this, [this] {
        if (ButtonVergleich->isEnabled())
            ButtonVergleich->click();
    });
    TellStepDue(1);
}

void TFormMain::TellStepDue(int Step)
{
    int Number = 0;
    for (QLabel* Label : {LabelStep1, LabelStep2, LabelStep3})
        Label->setAccessibleDescription(++Number == Step ? DueStepText : QString());
    // An empty description gives the hint back as what is read.
    ButtonHash->setAccessibleDescription(QString());
    Edit1->setAccessibleDescription(QString());
    EditWebHash->setAccessibleDescription(QString());
    if (Step == 1) {
        // The first focus is in the result field, still empty.
        Edit1->setAccessibleDescription(Edit1->toolTip() + QStringLiteral(". ") + Sentence(LabelStep1));
    } else if (Step == 2) {
        const QString Chosen = ChosenFileText.arg(ShownPath(ChosenPath()));
        ButtonHash->setAccessibleDescription(
            QStringList{Sentence(LabelStep2), Chosen, ButtonHash->toolTip() + u'.'}.join(u' '));
        ButtonHash->setFocus();
    } else if (Step == 3) {
        const QString Digits = Spelled(Edit1->text());
        Edit1->setAccessibleDescription(Edit1->toolTip() + QStringLiteral(": ") + Digits + u'.');
        EditWebHash->setAccessibleDescription(Sentence(LabelStep3) + u' ' + ComputedText.arg(Digits));
        EditWebHash->setFocus();
    }
}
