#pragma once

#include "themes/screen_config.h"

#include <QColor>
#include <QList>
#include <QFont>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace mirvale {

// One text style of the theme. Sizes are logical pixels and may be fractional (14.25).
class TextStyle
{
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(QString family READ family CONSTANT FINAL)
    Q_PROPERTY(qreal size READ size CONSTANT FINAL)
    Q_PROPERTY(QColor color READ color CONSTANT FINAL)
    Q_PROPERTY(int weight READ weight CONSTANT FINAL)
    Q_PROPERTY(qreal height READ height CONSTANT FINAL)
    Q_PROPERTY(qreal lineHeightPixels READ lineHeightPixels CONSTANT FINAL)
    Q_PROPERTY(QFont font READ font CONSTANT FINAL)
public:
    TextStyle() = default;
    TextStyle(QString family, qreal size, QColor color, int weight = 400, qreal height = 0);

    [[nodiscard]] QString family() const { return m_family; }
    [[nodiscard]] qreal size() const { return m_size; }
    [[nodiscard]] QColor color() const { return m_color; }
    // CSS-like weight: 400 normal, 700 bold.
    [[nodiscard]] int weight() const { return m_weight; }
    // Line height as a multiple of the size; 0 keeps the font's own line spacing.
    [[nodiscard]] qreal height() const { return m_height; }
    // For Text { lineHeightMode: Text.FixedHeight }: size × height, or 0 when unset.
    [[nodiscard]] qreal lineHeightPixels() const { return m_height > 0 ? m_size * m_height : 0; }
    // The font at this exact (possibly fractional) pixel size.
    [[nodiscard]] QFont font() const;

    Q_INVOKABLE mirvale::TextStyle withWeight(int weight) const;
    Q_INVOKABLE mirvale::TextStyle withColor(const QColor &color) const;
    Q_INVOKABLE mirvale::TextStyle withSize(qreal size) const;
    Q_INVOKABLE mirvale::TextStyle withFamily(const QString &family) const;
    Q_INVOKABLE mirvale::TextStyle withHeight(qreal height) const;
    // The size multiplied, e.g. by the reader's font-size setting.
    Q_INVOKABLE mirvale::TextStyle scaled(qreal factor) const;

    bool operator==(const TextStyle &other) const = default;

private:
    QString m_family;
    qreal m_size = 14;
    QColor m_color;
    int m_weight = 400;
    qreal m_height = 0;
};

// Outlined text fields.
class InputTheme
{
    Q_GADGET
    QML_VALUE_TYPE(inputTheme)
    Q_PROPERTY(qreal borderRadius MEMBER borderRadius CONSTANT FINAL)
    Q_PROPERTY(QColor borderColor MEMBER borderColor CONSTANT FINAL)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth CONSTANT FINAL)
    Q_PROPERTY(QColor focusedBorderColor MEMBER focusedBorderColor CONSTANT FINAL)
    Q_PROPERTY(qreal focusedBorderWidth MEMBER focusedBorderWidth CONSTANT FINAL)
    Q_PROPERTY(QColor labelColor MEMBER labelColor CONSTANT FINAL)
    Q_PROPERTY(QColor hintColor MEMBER hintColor CONSTANT FINAL)
    Q_PROPERTY(QColor iconColor MEMBER iconColor CONSTANT FINAL)
    Q_PROPERTY(bool filled MEMBER filled CONSTANT FINAL)
    Q_PROPERTY(qreal horizontalPadding MEMBER horizontalPadding CONSTANT FINAL)
    Q_PROPERTY(qreal verticalPadding MEMBER verticalPadding CONSTANT FINAL)
public:
    qreal borderRadius = 5;
    QColor borderColor;
    qreal borderWidth = 2;
    QColor focusedBorderColor;
    qreal focusedBorderWidth = 2;
    QColor labelColor;
    QColor hintColor;
    QColor iconColor;
    bool filled = false;
    qreal horizontalPadding = 20;
    qreal verticalPadding = 20;

    bool operator==(const InputTheme &other) const = default;
};

// Raised and text buttons.
class ButtonTheme
{
    Q_GADGET
    QML_VALUE_TYPE(buttonTheme)
    Q_PROPERTY(QColor color MEMBER color CONSTANT FINAL)
    Q_PROPERTY(qreal borderRadius MEMBER borderRadius CONSTANT FINAL)
    Q_PROPERTY(qreal minimumHeight MEMBER minimumHeight CONSTANT FINAL)
public:
    QColor color;
    qreal borderRadius = 0;
    qreal minimumHeight = 0;

    bool operator==(const ButtonTheme &other) const = default;
};

// The colours of the reading cards, the focus ring and the sheets; the light values are the ones the
// cards always had.
class ReadingColors
{
    Q_GADGET
    QML_VALUE_TYPE(readingColors)
    Q_PROPERTY(QColor ink MEMBER ink CONSTANT FINAL)
    Q_PROPERTY(QColor onPrimaryInk MEMBER onPrimaryInk CONSTANT FINAL)
    Q_PROPERTY(QColor secondaryIcon MEMBER secondaryIcon CONSTANT FINAL)
    Q_PROPERTY(QColor card MEMBER card CONSTANT FINAL)
    Q_PROPERTY(QColor versesBox MEMBER versesBox CONSTANT FINAL)
    Q_PROPERTY(QColor section MEMBER section CONSTANT FINAL)
    Q_PROPERTY(QColor sectionBorder MEMBER sectionBorder CONSTANT FINAL)
    Q_PROPERTY(QColor sectionTitle MEMBER sectionTitle CONSTANT FINAL)
    Q_PROPERTY(QColor introduction MEMBER introduction CONSTANT FINAL)
    Q_PROPERTY(QColor introductionBorder MEMBER introductionBorder CONSTANT FINAL)
    Q_PROPERTY(QColor introductionTitle MEMBER introductionTitle CONSTANT FINAL)
    Q_PROPERTY(QColor button MEMBER button CONSTANT FINAL)
    Q_PROPERTY(QColor buttonHover MEMBER buttonHover CONSTANT FINAL)
    Q_PROPERTY(QColor buttonBorder MEMBER buttonBorder CONSTANT FINAL)
    Q_PROPERTY(QColor hover MEMBER hover CONSTANT FINAL)
    Q_PROPERTY(QColor ripple MEMBER ripple CONSTANT FINAL)
    Q_PROPERTY(QColor highlight MEMBER highlight CONSTANT FINAL)
    Q_PROPERTY(QColor highlightInk MEMBER highlightInk CONSTANT FINAL)
    Q_PROPERTY(QList<QColor> studyHighlights MEMBER studyHighlights CONSTANT FINAL)
    Q_PROPERTY(QColor selection MEMBER selection CONSTANT FINAL)
    Q_PROPERTY(QColor selectionOnPrimary MEMBER selectionOnPrimary CONSTANT FINAL)
    Q_PROPERTY(QColor focusRing MEMBER focusRing CONSTANT FINAL)
    Q_PROPERTY(QColor sheet MEMBER sheet CONSTANT FINAL)
    Q_PROPERTY(QColor sheetInk MEMBER sheetInk CONSTANT FINAL)
    Q_PROPERTY(QColor onPrimaryHover MEMBER onPrimaryHover CONSTANT FINAL)
    Q_PROPERTY(QColor disabledIcon MEMBER disabledIcon CONSTANT FINAL)
    Q_PROPERTY(QColor field MEMBER field CONSTANT FINAL)
    Q_PROPERTY(QColor fieldHint MEMBER fieldHint CONSTANT FINAL)
    Q_PROPERTY(QColor link MEMBER link CONSTANT FINAL)
    Q_PROPERTY(QColor pageAction MEMBER pageAction CONSTANT FINAL)
public:
    QColor ink;
    // Text on the amber accent (the subject buttons).
    QColor onPrimaryInk;
    QColor secondaryIcon;
    QColor card;
    QColor versesBox;
    QColor section;
    QColor sectionBorder;
    QColor sectionTitle;
    QColor introduction;
    QColor introductionBorder;
    QColor introductionTitle;
    QColor button;
    QColor buttonHover;
    QColor buttonBorder;
    QColor hover;
    QColor ripple;
    // The verse being recited.
    QColor highlight;
    // Text on the highlight; invalid: the text keeps its ink.
    QColor highlightInk;
    // The reader's own highlights in the cards' text, by colour number; the text keeps its ink on them.
    QList<QColor> studyHighlights;
    // Selected text, under the glyphs in their own ink; on the subject buttons' amber, the second.
    QColor selection;
    QColor selectionOnPrimary;
    QColor focusRing;
    QColor sheet;
    QColor sheetInk;
    // The hover tint over the subject buttons' amber.
    QColor onPrimaryHover;
    // The page's arrows when there is no range or chapter that way.
    QColor disabledIcon;
    // The go-to-verse box on the page, and its hint.
    QColor field;
    QColor fieldHint;
    // A link in the sheets' rich text (the about text's).
    QColor link;
    // A text action straight on the page (the chapter's recitation download), amber but readable there.
    QColor pageAction;

    bool operator==(const ReadingColors &other) const = default;
};

// The window's frame: the title bar's buttons, the drawer with its top strip and window buttons, the
// overflow menu and the toasts.
class ShellColors
{
    Q_GADGET
    QML_VALUE_TYPE(shellColors)
    Q_PROPERTY(QColor barHover MEMBER barHover CONSTANT FINAL)
    Q_PROPERTY(QColor barRipple MEMBER barRipple CONSTANT FINAL)
    Q_PROPERTY(QColor windowButtons MEMBER windowButtons CONSTANT FINAL)
    Q_PROPERTY(QColor closeHover MEMBER closeHover CONSTANT FINAL)
    Q_PROPERTY(QColor drawer MEMBER drawer CONSTANT FINAL)
    Q_PROPERTY(QColor drawerInk MEMBER drawerInk CONSTANT FINAL)
    Q_PROPERTY(QColor drawerHover MEMBER drawerHover CONSTANT FINAL)
    Q_PROPERTY(QColor drawerRipple MEMBER drawerRipple CONSTANT FINAL)
    Q_PROPERTY(QColor drawerShadow MEMBER drawerShadow CONSTANT FINAL)
    Q_PROPERTY(QColor stripGlow MEMBER stripGlow CONSTANT FINAL)
    Q_PROPERTY(QColor stripGlowMiddle MEMBER stripGlowMiddle CONSTANT FINAL)
    Q_PROPERTY(QColor stripGlowEnd MEMBER stripGlowEnd CONSTANT FINAL)
    Q_PROPERTY(QColor menu MEMBER menu CONSTANT FINAL)
    Q_PROPERTY(QColor menuShadow MEMBER menuShadow CONSTANT FINAL)
    Q_PROPERTY(QColor toast MEMBER toast CONSTANT FINAL)
    Q_PROPERTY(QColor toastInk MEMBER toastInk CONSTANT FINAL)
public:
    // Icon buttons on the amber title bar, the drawer's strip and the other strong fills.
    QColor barHover;
    QColor barRipple;
    // The window buttons' pill on the drawer's strip, and the close button's hover.
    QColor windowButtons;
    QColor closeHover;
    QColor drawer;
    QColor drawerInk;
    QColor drawerHover;
    QColor drawerRipple;
    // Under the parts panel.
    QColor drawerShadow;
    // The top strip's sheen, from its top edge down to nothing.
    QColor stripGlow;
    QColor stripGlowMiddle;
    QColor stripGlowEnd;
    QColor menu;
    QColor menuShadow;
    QColor toast;
    QColor toastInk;

    bool operator==(const ShellColors &other) const = default;
};

// The sheets' forms: the settings sheet with its maroon accent, the note form and the about sheet's
// header.
class FormColors
{
    Q_GADGET
    QML_VALUE_TYPE(formColors)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT FINAL)
    Q_PROPERTY(QColor onAccent MEMBER onAccent CONSTANT FINAL)
    Q_PROPERTY(QColor accentInk MEMBER accentInk CONSTANT FINAL)
    Q_PROPERTY(QColor grip MEMBER grip CONSTANT FINAL)
    Q_PROPERTY(QColor ink MEMBER ink CONSTANT FINAL)
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT FINAL)
    Q_PROPERTY(QColor chip MEMBER chip CONSTANT FINAL)
    Q_PROPERTY(QColor chipBorder MEMBER chipBorder CONSTANT FINAL)
    Q_PROPERTY(QColor track MEMBER track CONSTANT FINAL)
    Q_PROPERTY(QColor thumb MEMBER thumb CONSTANT FINAL)
    Q_PROPERTY(QColor thumbShadow MEMBER thumbShadow CONSTANT FINAL)
    Q_PROPERTY(QColor fieldFocus MEMBER fieldFocus CONSTANT FINAL)
    Q_PROPERTY(QColor errorBox MEMBER errorBox CONSTANT FINAL)
    Q_PROPERTY(QColor header MEMBER header CONSTANT FINAL)
    Q_PROPERTY(QColor primaryHover MEMBER primaryHover CONSTANT FINAL)
    Q_PROPERTY(QColor primaryRipple MEMBER primaryRipple CONSTANT FINAL)
public:
    // Fills in the accent (the settings header, a chosen step, the chapter title button) and the
    // text on them.
    QColor accent;
    QColor onAccent;
    // Text in the accent on the sheet: the settings' titles and preview, the note form's error.
    QColor accentInk;
    // The drag grip on the settings header.
    QColor grip;
    // The note form's title and fields, the about text.
    QColor ink;
    QColor divider;
    // An unchosen step or choice.
    QColor chip;
    QColor chipBorder;
    // The text-size slider.
    QColor track;
    QColor thumb;
    QColor thumbShadow;
    // A note field's label and underline while it has the focus.
    QColor fieldFocus;
    QColor errorBox;
    // The about sheet's header strip, with its amber title and close button.
    QColor header;
    QColor primaryHover;
    QColor primaryRipple;

    bool operator==(const FormColors &other) const = default;
};

// The complete visual theme for one screen configuration.
class LightTheme
{
    Q_GADGET
    QML_VALUE_TYPE(lightTheme)
    Q_PROPERTY(bool dark MEMBER dark CONSTANT FINAL)
    Q_PROPERTY(QColor primaryColor MEMBER primaryColor CONSTANT FINAL)
    Q_PROPERTY(QColor onPrimaryColor MEMBER onPrimaryColor CONSTANT FINAL)
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor CONSTANT FINAL)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT FINAL)
    Q_PROPERTY(QString readingFamily MEMBER readingFamily CONSTANT FINAL)
    Q_PROPERTY(QColor appBarColor MEMBER appBarColor CONSTANT FINAL)
    Q_PROPERTY(qreal appBarElevation MEMBER appBarElevation CONSTANT FINAL)
    Q_PROPERTY(bool appBarCenterTitle MEMBER appBarCenterTitle CONSTANT FINAL)
    Q_PROPERTY(mirvale::TextStyle headlineLarge MEMBER headlineLarge CONSTANT FINAL)
    Q_PROPERTY(mirvale::TextStyle headlineMedium MEMBER headlineMedium CONSTANT FINAL)
    Q_PROPERTY(mirvale::TextStyle headlineSmall MEMBER headlineSmall CONSTANT FINAL)
    Q_PROPERTY(mirvale::TextStyle titleLarge MEMBER titleLarge CONSTANT FINAL)
    Q_PROPERTY(mirvale::TextStyle titleMedium MEMBER titleMedium CONSTANT FINAL)
    Q_PROPERTY(mirvale::TextStyle titleSmall MEMBER titleSmall CONSTANT FINAL)
    Q_PROPERTY(mirvale::TextStyle bodyLarge MEMBER bodyLarge CONSTANT FINAL)
    Q_PROPERTY(mirvale::TextStyle bodyMedium MEMBER bodyMedium CONSTANT FINAL)
    Q_PROPERTY(mirvale::TextStyle bodySmall MEMBER bodySmall CONSTANT FINAL)
    Q_PROPERTY(qreal iconSize MEMBER iconSize CONSTANT FINAL)
    Q_PROPERTY(QColor iconColor MEMBER iconColor CONSTANT FINAL)
    Q_PROPERTY(mirvale::InputTheme input MEMBER input CONSTANT FINAL)
    Q_PROPERTY(mirvale::ButtonTheme raisedButton MEMBER raisedButton CONSTANT FINAL)
    Q_PROPERTY(mirvale::ButtonTheme textButton MEMBER textButton CONSTANT FINAL)
    Q_PROPERTY(mirvale::ReadingColors reading MEMBER reading CONSTANT FINAL)
    Q_PROPERTY(mirvale::ShellColors shell MEMBER shell CONSTANT FINAL)
    Q_PROPERTY(mirvale::FormColors form MEMBER form CONSTANT FINAL)
public:
    static constexpr QRgb kAmber = 0xFFE49423;
    static constexpr QRgb kPageBackground = 0xFFEEF2F6;
    static constexpr QRgb kTextColor = 0xFF707289;
    static constexpr const char *kFontFamily = "times_new_roman";

    bool dark = false;
    QColor primaryColor;
    // Text and icons on the amber of the title bar, the search header and the shell's amber buttons
    // (the subject buttons have reading.onPrimaryInk).
    QColor onPrimaryColor;
    QColor backgroundColor;
    // The family of the nine text styles, which the controls are set in.
    QString fontFamily;
    // The family of the commentary's reading text (the text styles with this family).
    QString readingFamily;
    QColor appBarColor;
    qreal appBarElevation = 0;
    bool appBarCenterTitle = true;
    TextStyle headlineLarge;
    TextStyle headlineMedium;
    TextStyle headlineSmall;
    TextStyle titleLarge;
    TextStyle titleMedium;
    TextStyle titleSmall;
    TextStyle bodyLarge;
    TextStyle bodyMedium;
    TextStyle bodySmall;
    qreal iconSize = 23;
    QColor iconColor;
    InputTheme input;
    ButtonTheme raisedButton;
    ButtonTheme textButton;
    ReadingColors reading;
    ShellColors shell;
    FormColors form;

    bool operator==(const LightTheme &other) const = default;
};

// The program's only theme, for one screen configuration: type sizes follow its font scale factor,
// icon sizes its icon scale factor.
[[nodiscard]] LightTheme lightTheme(const ScreenConfig &config);

} // namespace mirvale
