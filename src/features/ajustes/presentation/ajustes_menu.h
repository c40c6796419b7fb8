#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One entry of the settings menu: its key (the inner page it opens), title, description and the bullet
// lines of its wide card (whose icon is drawn from the title).
struct AjusteMenuItem {
    QString key;
    QString titulo;
    QString descricao;
    QStringList tags;
};

namespace ajustes_menu {

inline constexpr int kLarguraLarga = 1024;        // a window at least this wide shows the wide grid
inline constexpr int kDuasColunasEstreitas = 340; // the narrow grid's space for two columns
inline constexpr int kTresColunasLargas = 1400;   // the wide grid's space for three columns
inline constexpr int kEspaco = 16;

// The seventeen items, in menu order.
const QList<AjusteMenuItem>& itens();
std::optional<AjusteMenuItem> item(const QString& key);
// The items shown for a search: the title (lower-cased) contains the query (trimmed, lower-cased); the
// import ("integracao") only for the admin role.
QList<AjusteMenuItem> visiveis(const QString& busca, bool podeVerIntegracao);
int colunasEstreitas(int largura);
int colunasLargas(int largura);
// The import is offered to the admin role only; the owner flag is not consulted.
bool podeVerIntegracao(const QString& papel);

} // namespace ajustes_menu
