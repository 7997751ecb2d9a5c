#!/usr/bin/perl
# Lists one index tag as Perl's XBase module reads it, with the indexed field of each record as
# the same module reads it from the table:
#   HEADER <key expression> <FOR expression> <order flag> <options> <key length>
#   <record number> <key> <field value>        (tab separated, one line per key)
# Usage: xbase_tag.pl TABLE.DBF INDEX TAG TYPE FIELD; TAG "-" reads a single .idx file, whose
# header has the layout of a compound file's tag; TYPE C (character) or N (numbers and dates,
# as their stored doubles).
use strict;
use warnings;
use XBase;
use XBase::Index;

my ($dbf, $file, $tag, $type, $field) = @ARGV;
my $table = XBase->new($dbf) or die XBase->errstr;
my $ix;
if ($tag eq '-') {
	$ix = bless {}, 'XBase::cdx';
	$ix->{'tag'} = 'single';
	$ix->open(name => $file) or die XBase::cdx->errstr;
} else {
	$ix = XBase::cdx->new($file, tag => $tag, type => $type) or die XBase::cdx->errstr;
}
$ix->{'key_type'} = $type eq 'C' ? 0 : 1;
print join("\t", 'HEADER', $ix->{'key_string'}, $ix->{'for_string'}, $ix->{'sort_order'},
	$ix->{'index_options'}, $ix->{'key_length'}), "\n";
$ix->prepare_select;
while (my ($key, $recno) = $ix->fetch) {
	my $record = $table->get_record_as_hash($recno - 1) or die "record $recno: " . $table->errstr;
	my $value = $record->{$field};
	$value = '' unless defined $value;
	$key = sprintf('%.17g', $key) if $type ne 'C';
	print join("\t", $recno, $key, $value), "\n";
}
