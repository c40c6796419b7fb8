#pragma once

#include "features/ajustes/presentation/ajustes_logica.h"
#include "features/barcos/data/barco.h"
#include "features/cadastros/data/acerto_config.h"
#include "features/cadastros/data/cadastros_repository.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <memory>
#include <qcoro/qcorotask.h>

class BarcoRepository;

// Everything the settings screen shows, read once per opening.
struct AjustesDados {
    ContaInfo conta;
    QList<Barco> barcos;
    QList<PerfilItem> perfis;
    QList<UsuarioItem> usuarios;
    QList<FuncaoItem> funcoes;
    QList<PescadorItem> pescadores;
    QList<PeixeItem> peixes;
    QList<CompradorItem> compradores;
    QList<FornecedorItem> fornecedores;
    QList<PagamentoItem> pagamentos;
    ajustes_logica::FixasPorBarco fixasPorBarco;
    QList<DespesaCategoriaItem> despesasVariaveis;
    ajustes_logica::CaixasPorBarco caixasPorBarco;
    AcertoConfigMap acertoConfigs;
    // Whether the configurations were read: every write replaces the whole set, so none is sent before.
    bool acertoConfigLido = false;
    BarcosAdmMap alocacoes;
    // The permission editor's first profile (display text) and its map.
    QString permPerfil;
    QJsonObject perms;
    // Whether that map was read: the editor accepts no edit before, since every save sends the whole map.
    bool permsLidas = false;
    // Each section's boat name.
    QString fixaBarco, caixaBarco, acertoBarco, alocacaoBarco;
    // The failed reads' texts, less "Exception: ", in the order they failed.
    QStringList erros;
    // The same texts by read ("conta", "barcos", "perfis", ..., "perms"): a page whose reads failed shows
    // the failure in place of its form or list.
    QHash<QString, QString> falhas;
    // How many reads were made: all of them failed when `falhas` has as many.
    int leituras = 0;
};

// The fifteen reads strictly one after another (each waits for the one before), then the first available
// profile's permission map. A failed read leaves its part empty and adds its text to `erros`; nothing
// escapes. The repositories are held by the frame, so the caller may go away meanwhile.
QCoro::Task<AjustesDados> carregarAjustes(std::shared_ptr<CadastrosRepository> repo,
                                          std::shared_ptr<BarcoRepository> barcoRepo);
