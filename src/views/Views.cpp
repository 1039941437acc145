// Common views and cells the screens are built from.
