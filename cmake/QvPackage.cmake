# `make deb` (cpack -G DEB): one Debian package of everything installed.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR Vexora)
set(CPACK_PACKAGE_CONTACT "Quorvane developers <developers@quorvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D web browser for VRML97 worlds")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quorvane opens VRML97 worlds from files and web addresses, keeps a
history of the addresses visited, searches a 3D web service, steers the
camera and a viewpoint tour, records viewpoints, adds a light, a ground
and a sky to a world, hands the camera to external scripts and captures
the view to bitmap files.

The package also holds quorvane-worlds, a small web server for a folder
of worlds, and a library of sample worlds.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link come from dpkg-shlibdeps; the rest are
# opened at run time: by the engine (images, GLU, fonts), by Qt (the
# platform and image plugins) and by the scripts (perl).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsimage20, libglu1-mesa, libfreetype6, libfontconfig1, zlib1g, libbz2-1.0, qt6-qpa-plugins, qt6-image-formats-plugins, libgl1-mesa-dri, perl")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)
