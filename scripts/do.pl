#!/usr/bin/perl
# Remember View's script: appends a dated line saying that a view was
# remembered to remembered-views.log in the user's data folder.
use strict;
use warnings;
use File::Path qw(make_path);
use POSIX qw(strftime);

my $data = $ENV{XDG_DATA_HOME};
$data = "$ENV{HOME}/.local/share" unless defined $data && $data ne '';
my $folder = "$data/Quorvane";
make_path($folder);

my $line = strftime('%Y-%m-%d %H:%M:%S', localtime) . ' a view was remembered';
$line .= ' (' . join(' ', @ARGV) . ')' if @ARGV;
$line =~ s/[\r\n]/ /g;

open(my $log, '>>', "$folder/remembered-views.log") or die "remembered-views.log: $!\n";
print $log "$line\n";
close($log) or die "remembered-views.log: $!\n";
