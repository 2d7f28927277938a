--TEST--
new_dictiterator has no form without arguments
--FILE--
<?php
new_dictiterator();
--EXPECTF--

Fatal error: No matching function for overloaded 'new_DictIterator' in %s on line %d
