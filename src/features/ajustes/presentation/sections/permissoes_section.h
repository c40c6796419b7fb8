#pragma once

#include "features/cadastros/data/usuario_item.h"

#include <QHash>
#include <QList>
#include <QWidget>

class AppButton;
class PermissoesEditor;
class QJsonObject;
struct PermModulo;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The "Permissões" page: the profile chooser with its users, "Restaurar padrões", and one card per module
// shown (at most one open) with its screens' "Liberar tudo"/"Bloquear tudo" and action chips: the
// catalogue's, and the modules, screens and actions the profile's map holds beyond it, each as the guard and
// the service read it. Draws the editor's state; every tap goes to the editor.
class PermissoesSection final : public QWidget {
    Q_OBJECT
public:
    PermissoesSection(PermissoesEditor* editor, QWidget* parent = nullptr);

    void setUsuarios(const QList<UsuarioItem>& usuarios);
    void render();

    QComboBox* perfilCombo() const { return m_combo; }
    AppButton* restaurarButton() const { return m_restaurar; }
    QLabel* usuariosLinha() const { return m_usuarios; }
    QLabel* dica() const { return m_dica; }
    // A module card's parts (the card of that module key), for the taps a user makes.
    QCheckBox* moduloCheck(const QString& modulo) const;
    QLabel* moduloStatus(const QString& modulo) const;
    QLabel* moduloResumo(const QString& modulo) const;
    QWidget* moduloHeader(const QString& modulo) const;
    QPushButton* telaPill(const QString& modulo, const QString& tela) const;
    QCheckBox* chip(const QString& modulo, const QString& tela, const QString& acao) const;

private:
    struct Card {
        QWidget* card = nullptr;
        QWidget* header = nullptr;
        QCheckBox* check = nullptr;
        QLabel* resumo = nullptr;
        QLabel* status = nullptr;
        QLabel* seta = nullptr;
        QWidget* corpo = nullptr;
        QString corpoDe; // the screens and actions the body was built for
    };

    // A module's card, closed: its header (switch, name, summary, status, arrow) over its empty body.
    void montarEscolha(QVBoxLayout* col);
    Card montarCard(const PermModulo& modulo);
    // The card of a module shown, made when a map first shows it, in the order shown.
    Card& cardDe(const PermModulo& modulo, int posicao);
    void montarCorpo(const PermModulo& modulo, Card& card);
    void sincronizar();
    // One module's card: its switch, summary, status and, while open, its screens' pills and action chips.
    void preencherCard(const PermModulo& modulo, const QJsonObject& mapa, bool editavel);

    PermissoesEditor* m_editor;
    QList<UsuarioItem> m_listaUsuarios;
    QWidget* m_topo = nullptr;
    QLabel* m_dica = nullptr;
    QWidget* m_escolha = nullptr;
    QComboBox* m_combo = nullptr;
    QLabel* m_usuarios = nullptr;
    AppButton* m_restaurar = nullptr;
    QStackedWidget* m_estado = nullptr;
    QWidget* m_carregando = nullptr;
    QWidget* m_modulos = nullptr;
    QVBoxLayout* m_listaModulos = nullptr;
    QHash<QString, Card> m_cards;
    bool m_sincronizando = false;
};
