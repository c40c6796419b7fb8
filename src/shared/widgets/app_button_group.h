#pragma once

#include <QWidget>
#include <functional>

class AppButton;

// The action row of the editing sheets: an outlined "Cancelar" and a filled "Salvar" of equal width,
// 10 apart.
class AppButtonGroup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 10;

    AppButtonGroup(std::function<void()> onCancel, std::function<void()> onSave, QWidget* parent = nullptr);

    AppButton* cancelButton() const { return m_cancel; }
    AppButton* saveButton() const { return m_save; }

private:
    AppButton* m_cancel;
    AppButton* m_save;
};
