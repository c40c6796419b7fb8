#pragma once

#include "features/ajustes/presentation/sections/permissoes_catalogo.h"
#include "features/cadastros/data/usuario_item.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <memory>
#include <qcoro/qcorotask.h>

class CadastrosRepository;
class AppMutation;

// The permission editor's state and its writes. One profile is selected at a time; its map is read from the
// service and every change sends the profile's whole map. Per profile the writes go one at a time through a
// write lane and only the latest map follows the one in flight, also after the screen has closed, so the
// service always ends with the last edit (a revocation is never left behind). Nothing is editable until the
// selected profile's map was read: a map built from nothing would replace the stored one.
class PermissoesEditor final : public QObject {
    Q_OBJECT
public:
    // The parent widget, when given, is the screen the lanes' messages belong to.
    PermissoesEditor(std::shared_ptr<CadastrosRepository> repo, QObject* parent = nullptr);

    // The screen's first load: the profiles, the first offered one and its map (read or not).
    void iniciar(const QList<PerfilItem>& perfis, const QString& selecionado, const QJsonObject& mapa,
                 bool lido);
    // The profile list changed on the screen (a row edited there) without a reload.
    void setPerfis(const QList<PerfilItem>& perfis);
    // After a profile was written: the list read again, the selection kept (or the preferred name, the first
    // offered, none) and its map read; all applied in one step. Failures are thrown to the caller.
    QCoro::Task<QList<PerfilItem>> recarregar(QString preferido);

    const QList<PerfilItem>& perfis() const { return m_perfis; }
    QList<PerfilItem> oferecidos() const;
    QString selecionado() const { return m_selecionado; }
    QString expandido() const { return m_expandido; }
    const QJsonObject& mapa() const { return m_mapa; }
    bool carregando() const { return m_carregando; }
    // The selected profile's map was read and may be edited.
    bool lido() const { return m_lido; }
    bool enviando() const;

    void selecionar(const QString& display);
    void expandir(const QString& modulo);
    void alternar(const QString& modulo, const QString& tela, const QString& acao);
    void definirTela(const QString& modulo, const QString& tela, bool valor);
    void definirModulo(const QString& modulo, bool valor);
    void restaurarPadroes();

Q_SIGNALS:
    void mudou();
    void falhou(const QString& texto);
    void aviso(const QString& texto);

public:
    // A profile's whole-map writes, shared with the writes still waiting in its lane.
    struct Fila {
        QJsonObject ultimo;  // the latest map edited for the profile
        QJsonObject gravado; // the map last known stored
        quint64 geracao = 0;
        quint64 restaurar = 0; // the edit that restored the defaults, if any
        bool agendado = false; // a write waits in the lane and will carry the latest map
    };

private:
    std::optional<PerfilItem> perfilPorDisplay(const QString& display) const;
    bool editavel() const;
    void editar(QJsonObject novo, bool restaurando = false);
    void ler(const QString& display);
    static QCoro::Task<> lerTarefa(QPointer<PermissoesEditor> self, quint64 leitura, QString display,
                                   QString id);
    void enviar(const QString& id);
    Fila& fila(const QString& id);
    // The map to show for a profile just read: its unsent edits, if any, win over the answer.
    QJsonObject mapaAtual(const QString& id, const QJsonObject& lido);

    std::shared_ptr<CadastrosRepository> m_repo;
    QList<PerfilItem> m_perfis;
    QString m_selecionado;
    QString m_expandido;
    QJsonObject m_mapa;
    bool m_carregando = false;
    bool m_lido = false;
    quint64 m_leitura = 0;                          // the selection's read; an older answer is dropped
    QHash<QString, std::shared_ptr<Fila>> m_filas;  // by profile id
    QHash<QString, QPointer<AppMutation>> m_faixas; // by profile id
};
