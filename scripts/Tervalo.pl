#!/usr/bin/perl
# Tervalo: the script behind Fly Around World and Calc Ray Hit.
#
#   Tervalo.pl DEF <name> Viewpoint{ position X Y Z orientation AX AY AZ A description <name> }
#       Writes a world whose viewpoint flies around the world's origin,
#       starting at that camera and keeping its height and its view, into
#       the user's data folder, and prints where. The name is one argument,
#       whatever it holds; the rest are split at blanks, with line feeds
#       before "orientation", "description" and the closing brace.
#   Tervalo.pl -myViewpoint=<name> -myURL=<url> -myAniView=<1|0>
#       Appends the viewpoint, the URL and the tour flag to rayhit.log there;
#       each of the three is one argument.
#
# Every argument is data: nothing of it is evaluated, run or used as a
# path; names end up in files only as escaped text.
use strict;
use warnings;
use Fcntl qw(:flock);
use File::Path qw(make_path);
use File::Temp qw(tempfile);
use POSIX qw(strftime);

my $STEPS = 36;           # key frames around the circle
my $CYCLE_SECONDS = 24;   # one turn
my $FALLBACK_RADIUS = 10; # for a camera on the vertical axis
my $MAX_ID_LENGTH = 64;
my $LOG_NAME = 'rayhit.log';
my $PI = 4 * atan2(1, 1);
my $NUMBER = qr/[-+]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][-+]?\d+)?/;

sub usage {
    print STDERR "usage: Tervalo.pl DEF <name> Viewpoint{ ... }\n"
      . "       Tervalo.pl -myViewpoint=<name> -myURL=<url> -myAniView=<1|0>\n";
    exit 2;
}

sub data_folder {
    my $base = $ENV{XDG_DATA_HOME};
    if (!defined $base || $base !~ m{\A/}) {
        my $home = $ENV{HOME};
        die "Tervalo: no home folder\n" unless defined $home && $home =~ m{\A/};
        $base = "$home/.local/share";
    }
    my $folder = "$base/Quorvane";
    make_path($folder);
    return $folder;
}

# Text inside a VRML string literal.
sub vrml_string {
    my ($text) = @_;
    $text =~ s/[\x00-\x1f\x7f]/ /g;
    $text =~ s/\\/\\\\/g;
    $text =~ s/"/\\"/g;
    return $text;
}

# A name as a word of letters, digits and underscores.
sub identifier {
    my ($name) = @_;
    (my $id = $name) =~ s/[^A-Za-z0-9_]/_/g;
    $id = substr($id, 0, $MAX_ID_LENGTH);
    $id = "View$id" if $id eq '' || $id =~ /\A\d/;
    return $id;
}

# One log field: backslashes, tabs, line feeds and other control bytes escaped.
sub log_text {
    my ($text) = @_;
    $text =~ s/\\/\\\\/g;
    $text =~ s/\n/\\n/g;
    $text =~ s/\t/\\t/g;
    $text =~ s/([\x00-\x1f\x7f])/sprintf('\\x%02x', ord $1)/ge;
    return $text;
}

# Quaternions as [w, x, y, z].
sub quat_from_axis_angle {
    my ($x, $y, $z, $angle) = @_;
    my $len = sqrt($x * $x + $y * $y + $z * $z);
    return [1, 0, 0, 0] if $len < 1e-9;
    my $s = sin($angle / 2) / $len;
    return [cos($angle / 2), $x * $s, $y * $s, $z * $s];
}

sub quat_multiply {
    my ($a, $b) = @_;
    my ($aw, $ax, $ay, $az) = @$a;
    my ($bw, $bx, $by, $bz) = @$b;
    return [
        $aw * $bw - $ax * $bx - $ay * $by - $az * $bz,
        $aw * $bx + $bw * $ax + $ay * $bz - $az * $by,
        $aw * $by + $bw * $ay + $az * $bx - $ax * $bz,
        $aw * $bz + $bw * $az + $ax * $by - $ay * $bx,
    ];
}

sub quat_to_axis_angle {
    my ($q) = @_;
    my ($w, $x, $y, $z) = @$q;
    my $len = sqrt($x * $x + $y * $y + $z * $z);
    return (0, 1, 0, 0) if $len < 1e-9;
    return ($x / $len, $y / $len, $z / $len, 2 * atan2($len, $w));
}

sub fmt { return join ' ', map { sprintf '%.6f', $_ } @_; }

# Key frames: the camera turned about the vertical axis through the origin.
sub orbit_frames {
    my ($pos, $rot) = @_;
    my ($px, $py, $pz) = @$pos;
    my $radius = sqrt($px * $px + $pz * $pz);
    my $start = atan2($px, $pz);
    if ($radius < 1e-3) {
        ($radius, $start) = ($FALLBACK_RADIUS, 0);
    }
    my $camera = quat_from_axis_angle(@$rot);
    my (@keys, @positions, @orientations);
    for my $k (0 .. $STEPS) {
        my $turn = 2 * $PI * $k / $STEPS;
        my $theta = $start + $turn;
        push @keys, sprintf('%.6f', $k / $STEPS);
        push @positions, fmt($radius * sin($theta), $py, $radius * cos($theta));
        my $q = quat_multiply(quat_from_axis_angle(0, 1, 0, $turn), $camera);
        push @orientations, fmt(quat_to_axis_angle($q));
    }
    return (\@keys, \@positions, \@orientations, $radius, $py);
}

sub orbit_world {
    my ($name, $pos, $rot) = @_;
    my ($keys, $positions, $orientations, $radius, $height) = orbit_frames($pos, $rot);
    my $id = identifier($name);
    my $title = vrml_string($name eq '' ? 'the camera' : $name);
    my $key = join(', ', @$keys);
    my $pkv = join(",\n    ", @$positions);
    my $okv = join(",\n    ", @$orientations);
    my @ring = map { fmt($radius * sin(2 * $PI * $_ / $STEPS), $height, $radius * cos(2 * $PI * $_ / $STEPS)) } 0 .. $STEPS - 1;
    my $ring = join(",\n    ", @ring);
    my $ringIndex = join(' ', 0 .. $STEPS - 1, 0, -1);
    my $overHeight = $height + $radius;
    my $overDistance = 2.2 * $radius;
    my $overPitch = -atan2($overHeight, $overDistance);
    my $overlook = fmt($overHeight, $overDistance);
    return <<"WRL";
#VRML V2.0 utf8
# Flies around the world's origin from the viewpoint "$title" (written by Tervalo).
WorldInfo { title "Fly around $title" }
DEF FlyAround_$id Viewpoint {
  position @{[ $positions->[0] ]}
  orientation @{[ $orientations->[0] ]}
  description "Fly around $title"
}
Viewpoint {
  position 0 $overlook
  orientation 1 0 0 @{[ sprintf '%.6f', $overPitch ]}
  description "Overview"
}
NavigationInfo { type [ "EXAMINE", "ANY" ] }
DEF TervaloClock TimeSensor { cycleInterval $CYCLE_SECONDS loop TRUE }
DEF TervaloPath PositionInterpolator {
  key [ $key ]
  keyValue [
    $pkv
  ]
}
DEF TervaloTurn OrientationInterpolator {
  key [ $key ]
  keyValue [
    $okv
  ]
}
# The flight path and the camera on it, seen from the overview.
Shape {
  appearance Appearance { material Material { emissiveColor 1 0.8 0.2 } }
  geometry IndexedLineSet {
    coord Coordinate { point [
    $ring
    ] }
    coordIndex [ $ringIndex ]
  }
}
DEF TervaloMarker Transform {
  translation @{[ $positions->[0] ]}
  children Shape {
    appearance Appearance { material Material { diffuseColor 1 0.8 0.2 emissiveColor 0.4 0.3 0 } }
    geometry Sphere { radius @{[ sprintf '%.6f', 0.02 * $radius ]} }
  }
}
# The origin the flight turns around.
Shape {
  appearance Appearance { material Material { emissiveColor 1 1 1 } }
  geometry IndexedLineSet {
    coord Coordinate { point [ -1 0 0, 1 0 0, 0 -1 0, 0 1 0, 0 0 -1, 0 0 1 ] }
    coordIndex [ 0 1 -1 2 3 -1 4 5 -1 ]
  }
}
ROUTE TervaloClock.fraction_changed TO TervaloPath.set_fraction
ROUTE TervaloClock.fraction_changed TO TervaloTurn.set_fraction
ROUTE TervaloPath.value_changed TO FlyAround_$id.set_position
ROUTE TervaloTurn.value_changed TO FlyAround_$id.set_orientation
ROUTE TervaloPath.value_changed TO TervaloMarker.set_translation
WRL
}

# Writes the file whole or not at all.
sub write_whole {
    my ($path, $text) = @_;
    my ($folder) = $path =~ m{\A(.*)/[^/]*\z};
    my ($fh, $temp) = tempfile('.tervalo-XXXXXX', DIR => $folder);
    print {$fh} $text or die "Tervalo: cannot write $path: $!\n";
    close $fh or die "Tervalo: cannot write $path: $!\n";
    chmod 0644 & ~umask, $temp;
    rename $temp, $path or die "Tervalo: cannot write $path: $!\n";
}

sub fly_around {
    my (undef, $name, @rest) = @_;
    usage() unless defined $name;
    my $text = join ' ', @rest;
    my $n = $NUMBER;
    $text =~ /\AViewpoint\{\nposition ($n) ($n) ($n)\norientation ($n) ($n) ($n) ($n)\ndescription /s
      or die "Tervalo: cannot read the camera in: $text\n";
    my @values = ($1, $2, $3, $4, $5, $6, $7);
    my $path = data_folder() . '/flyaround-' . identifier($name) . '.wrl';
    write_whole($path, orbit_world($name, [@values[0 .. 2]], [@values[3 .. 6]]));
    print "Tervalo: wrote the fly-around world $path\n";
}

sub log_ray_hit {
    usage() unless @_ == 3;
    my ($viewpoint) = $_[0] =~ /\A-myViewpoint=(.*)\z/s or usage();
    my ($url) = $_[1] =~ /\A-myURL=(.*)\z/s or usage();
    my ($touring) = $_[2] =~ /\A-myAniView=(.*)\z/s or usage();
    my $path = data_folder() . "/$LOG_NAME";
    my $line = join("\t",
        strftime('%Y-%m-%dT%H:%M:%S%z', localtime),
        'viewpoint=' . log_text($viewpoint),
        'url=' . log_text($url),
        'tour=' . log_text($touring)) . "\n";
    open(my $log, '>>', $path) or die "Tervalo: cannot open $path: $!\n";
    flock($log, LOCK_EX) or die "Tervalo: cannot lock $path: $!\n";
    print {$log} $line or die "Tervalo: cannot write $path: $!\n";
    close $log or die "Tervalo: cannot write $path: $!\n";
    print "Tervalo: logged the ray hit in $path\n";
}

usage() unless @ARGV;
if ($ARGV[0] eq 'DEF') {
    fly_around(@ARGV);
} elsif ($ARGV[0] =~ /\A-myViewpoint=/) {
    log_ray_hit(@ARGV);
} else {
    usage();
}
