#pragma once

#include <QWidget>

class Consumer;
class ProviderContainer;
class QPushButton;

// The page of "/atualizacao-obrigatoria": this version may no longer be used. "Atualizar agora" opens the
// store address of the current answer, and is enabled only while there is one.
class AtualizacaoObrigatoriaScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSnackbarMs = 4000;
    // The widest the column of tile, texts and button grows.
    static constexpr int kColumnWidth = 420;

    explicit AtualizacaoObrigatoriaScreen(ProviderContainer& container, QWidget* parent = nullptr);

    QPushButton* atualizarButton() const { return m_atualizar; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    void openStore();

    Consumer* m_consumer = nullptr;
    QPushButton* m_atualizar = nullptr;
    QString m_storeUrl;
};
