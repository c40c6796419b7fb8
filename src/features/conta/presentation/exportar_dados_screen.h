#pragma once

#include "core/http/idempotency_key.h"
#include "core/state/provider.h"
#include "shared/pdf/document_io.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcoro/qcorotask.h>

class AppAsyncActionButton;
class Consumer;
class ProviderContainer;
class QLabel;
class Router;

// Where the exported data goes: the user picks the file (a save dialog); tests give a path.
extern const Provider<std::shared_ptr<SavePathPicker>> exportacaoDestinoProvider;

// "/conta/exportar": the account owner exports the organisation's data, anyone else their own personal
// data, as a JSON file written straight where the user chooses, readable by the user alone. Nothing is left
// in the shared temporary folder.
class ExportarDadosScreen : public QWidget {
    Q_OBJECT
public:
    ExportarDadosScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~ExportarDadosScreen() override;

    QLabel* tituloLabel() const { return m_titulo; }
    QLabel* textoLabel() const { return m_texto; }
    AppAsyncActionButton* exportarButton() const { return m_exportar; }

private:
    void render();
    static QCoro::Task<void> exportar(QPointer<ExportarDadosScreen> self);

    ProviderContainer& m_container;
    Consumer* m_consumer = nullptr;
    QLabel* m_titulo = nullptr;
    QLabel* m_texto = nullptr;
    AppAsyncActionButton* m_exportar = nullptr;
    bool m_dono = false;
    WriteIntent m_intent; // the personal export is a POST: one key per request the user makes
};

// Made once, in exportar_dados_screen.cpp (see provider.h).
extern template class Provider<std::shared_ptr<SavePathPicker>>;
