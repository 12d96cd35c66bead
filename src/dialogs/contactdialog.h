// The contact dialog of the component editor: the contact's name (what the editor shows and
// numbers) and its text (what the drawing shows), with the extended text editor for the text and
// the font through the text properties.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace korvo {

class ContactDialog : public QDialog {
    Q_OBJECT

public:
    explicit ContactDialog(QWidget* parent = nullptr);

    void SetContact(const QString& name, const QString& text);
    // The fields, each cut to 255 characters.
    [[nodiscard]] QString Name() const;
    [[nodiscard]] QString Text() const;

    // "...": the text in the extended text editor; nullopt when it was cancelled.
    std::function<std::optional<QString>(const QString& text)> EditExtendedText;
    // The font button: the contact's text properties.
    std::function<void()> EditFont;
    std::function<void(int topic)> OnHelp;
    std::function<void(const QString& message)> OnRefusedText;

    [[nodiscard]] QLineEdit* NameField() const { return name_; }
    [[nodiscard]] QLineEdit* TextField() const { return text_; }
    [[nodiscard]] QPushButton* MoreButton() const { return more_; }
    [[nodiscard]] QPushButton* FontButton() const { return font_; }

    static constexpr int kHelpTopic = 7000;
    static constexpr int kMaxLength = 255;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* name_ = nullptr;
    QLineEdit* text_ = nullptr;
    QPushButton* more_ = nullptr;
    QPushButton* font_ = nullptr;
};

} // namespace korvo
