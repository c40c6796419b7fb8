#pragma once

#include "core/permissions/app_permission.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <utility>

class AppAsyncActionButton;
class Consumer;
class ProviderContainer;

// The report's PDF download: shown only to a user the permission map and role allow the export target
// (without the owner flag); one export at a time, "Gerando..." meanwhile. The query is sent in the order
// given.
class RelExportBar : public QWidget {
    Q_OBJECT
public:
    RelExportBar(ProviderContainer& container, AppPermissionTarget target, QString path, QString fileName,
                 QWidget* parent = nullptr);
    void setQuery(QList<std::pair<QString, QString>> query);
    const QList<std::pair<QString, QString>>& query() const { return m_query; }
    // For a report whose path or file name follows its choices.
    void setPath(QString path) { m_path = std::move(path); }
    const QString& path() const { return m_path; }
    void setFileName(QString fileName) { m_fileName = std::move(fileName); }
    const QString& fileName() const { return m_fileName; }
    AppAsyncActionButton* button() const { return m_button; }
    bool allowed() const { return m_allowed; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void render();

    ProviderContainer& m_container;
    AppPermissionTarget m_target;
    QString m_path;
    QString m_fileName;
    QList<std::pair<QString, QString>> m_query;
    AppAsyncActionButton* m_button;
    Consumer* m_consumer;
    bool m_allowed = false;
};
