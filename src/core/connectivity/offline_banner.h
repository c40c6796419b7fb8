#pragma once

#include <QWidget>

class Consumer;
class ProviderContainer;
class QLabel;

// The strip "Sem conexão com a internet" above every route while the machine has no connection. Hidden (no
// size) before the first answer and whenever the state is unknown: an unknown state is never shown as
// offline.
class OfflineBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFontPointSize = 13;

    explicit OfflineBanner(ProviderContainer& container, QWidget* parent = nullptr);

    QString text() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void applyColours();

    Consumer* m_consumer = nullptr;
    QLabel* m_label = nullptr;
};
