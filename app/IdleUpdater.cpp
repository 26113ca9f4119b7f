#include "app/IdleUpdater.h"

#include <QAbstractEventDispatcher>
#include <QThread>

CIdleUpdater::CIdleUpdater(std::function<void()> pass, QObject* parent)
    : QObject(parent), m_pass(std::move(pass)) {
    auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CIdleUpdater::Run);
}

void CIdleUpdater::Run() {
    if (m_bRunning) {
        return;
    }
    m_bRunning = true;
    ++m_passes;
    m_pass();
    m_bRunning = false;
}
