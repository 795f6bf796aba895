#pragma once

#include <QAbstractButton>
#include <QPixmap>

// The picture buttons of the cards: a blue button with white words (the command column), or a
// small blue button with a drawn sign (navigation arrows, the check mark beside the checked
// fields, the envelope beside an e-mail address). Everything is drawn in code.
class CommandButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Glyph { None, First, Previous, Next, Last, Check, Envelope };

    explicit CommandButton(QWidget* parent = nullptr);

    // The words are the button's text; a glyph button shows its sign instead.
    void setGlyph(Glyph glyph);
    Glyph glyph() const { return m_glyph; }

    QSize sizeHint() const override;
    // Narrower than the hint, down to the words themselves, so a long command bar still fits a
    // small screen.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void drawGlyph(QPainter& painter, const QRectF& box) const;

    Glyph m_glyph = Glyph::None;
    bool m_hovered = false;
};

// The picture at the left edge of a card section: a blue tile with a white letter.
QPixmap sectionPicture(const QString& letter, int side = 40);
