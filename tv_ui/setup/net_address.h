// The wired and wireless interfaces' addresses.
#pragma once

// Gives the interface device ("eth0" or "wlan0") an address by DHCP, else the stored static
// one. The cloud thread calls it at its start; the network pages and the link job too.
void Get_Set_Ip(const char* device);
