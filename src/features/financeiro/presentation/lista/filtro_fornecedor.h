#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class Consumer;
class QComboBox;
class QWidget;

// The supplier filter: "Todos os fornecedores" and the registered suppliers in a drop-down; choosing one
// hands its id (none for all) to the screen, showing one does not.
class FiltroFornecedor : public QObject {
    Q_OBJECT
public:
    FiltroFornecedor(QWidget* tela, std::function<void(const std::optional<QString>&)> escolhido);

    QComboBox* combo() const { return m_combo; }
    // Reads the registered suppliers; true when they changed (the drop-down was filled again).
    bool ler(Consumer& consumer);
    void mostrar(const std::optional<QString>& fornecedorId);

private:
    QComboBox* m_combo;
    QList<std::pair<QString, QString>> m_fornecedores;
    bool m_mostrando = false;
};
