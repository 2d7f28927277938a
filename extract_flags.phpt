
--EXPECT--

