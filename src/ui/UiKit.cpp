// The UI kit: what Qt Widgets lacks for the shop's screens (see each header).
