// Loading this module stands for the host's electrical framework being installed.
extern "C" __attribute__((visibility("default"))) int CATElectricalInterfacesInstalled() { return 1; }
